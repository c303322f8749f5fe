// Calendar-day steps on date texts.
#include "bars/date_steps.h"

#include "core/date_text.h"

namespace bars {

namespace {
// The field's name goes into the message: the user sees two date boxes.
core::DaySerial serial(const QString& text, const char* field) {
    // An unreadable text stops the step here, before a new pair of dates is built, so the caller's
    // dates stay as they were.
    const auto d = core::tryParseDateText(text.toStdString());
    if (!d) throw core::DateTextError(core::notADate(field, text.toStdString()));
    return core::toDaySerial(*d);
}
QString text(core::DaySerial s) {
    return QString::fromStdString(core::formatDateLong(core::fromDaySerial(s)));
}
}  // namespace

// The end is passed through unparsed: it keeps its spelling, and a bad end text does not stop this
// step.
BarDates startBack(const BarDates& d) { return {text(serial(d.start, "開始日") - 1), d.end}; }

BarDates startForward(const BarDates& d) {
    const auto s = serial(d.start, "開始日"), e = serial(d.end, "終了日");
    if (s < e) return {text(s + 1), d.end};
    if (s == e) return {text(s + 1), text(e + 1)};
    // A start after the end is left alone.
    return d;
}

BarDates endBack(const BarDates& d) {
    const auto s = serial(d.start, "開始日"), e = serial(d.end, "終了日");
    if (s < e) return {d.start, text(e - 1)};
    return d;
}

BarDates endForward(const BarDates& d) { return {d.start, text(serial(d.end, "終了日") + 1)}; }

BarDates next(const BarDates& d) {
    // Counting in day serials carries over month ends: an end of 2024/01/31 gives 2024/02/01
    // twice.
    const QString after = text(serial(d.end, "終了日") + 1);
    return {after, after};
}

}  // namespace bars
