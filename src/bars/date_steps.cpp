// Calendar-day steps on date texts.
#include "bars/date_steps.h"

#include "core/date_text.h"

namespace bars {

namespace {
core::DaySerial serial(const QString& text) {
    return core::toDaySerial(core::parseDateText(text.toStdString()));
}
QString text(core::DaySerial s) {
    return QString::fromStdString(core::formatDateLong(core::fromDaySerial(s)));
}
}  // namespace

BarDates startBack(const BarDates& d) { return {text(serial(d.start) - 1), d.end}; }

BarDates startForward(const BarDates& d) {
    const auto s = serial(d.start), e = serial(d.end);
    if (s < e) return {text(s + 1), d.end};
    if (s == e) return {text(s + 1), text(e + 1)};
    return d;
}

BarDates endBack(const BarDates& d) {
    const auto s = serial(d.start), e = serial(d.end);
    if (s < e) return {d.start, text(e - 1)};
    return d;
}

BarDates endForward(const BarDates& d) { return {d.start, text(serial(d.end) + 1)}; }

BarDates next(const BarDates& d) {
    const QString after = text(serial(d.end) + 1);
    return {after, after};
}

}  // namespace bars
