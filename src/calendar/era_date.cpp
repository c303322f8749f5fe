// The era year comes from ICU's Japanese calendar: the date is built in the Gregorian
// calendar at noon UTC, then read back in the Japanese one.
#include "calendar/era_date.h"

#include <QStringList>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

#include "core/date_text.h"
#include "core/holidays.h"

namespace calendar {

namespace {
struct Era {
    QString name;
    int year = 0;
};

// The era and the year within it, as the system's Japanese calendar counts them.
Era japaneseEra(const core::CivilDate& d) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale japanese("ja_JP@calendar=japanese");
    std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone("UTC"));
    icu::GregorianCalendar gregorian(*utc, status);
    gregorian.clear();
    gregorian.set(d.year, d.month - 1, d.day, 12, 0, 0);
    const UDate when = gregorian.getTime(status);

    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(utc->clone(), japanese, status));
    cal->setTime(when, status);
    const int year = cal->get(UCAL_YEAR, status);

    icu::SimpleDateFormat eraFormat(icu::UnicodeString(u"GGGG"), japanese, status);
    eraFormat.adoptCalendar(cal.release());
    icu::UnicodeString name;
    eraFormat.format(when, name);
    if (U_FAILURE(status)) return {};
    return {QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length()), year};
}

QString yearText(int year) { return year == 1 ? QStringLiteral("元") : QString::number(year); }
}  // namespace

QString eraDateText(const core::CivilDate& d, const QString& gengou) {
    QString name;
    QString year;
    if (d.year >= 2019) {
        name = gengou;
        year = yearText(d.year - 2018);
    }
    if ((d.year == 2019 && d.month < 5) || (d.year >= 1990 && d.year <= 2018)) {
        name = QStringLiteral("平成");
        year = QString::number(japaneseEra(d).year);  // Heisei 2..31 here, never 元
    }
    if (d.year < 1990) {
        // Before 1990 the system's own era: 昭和64年1月7日, 平成元年1月8日.
        const Era era = japaneseEra(d);
        name = era.name;
        year = yearText(era.year);
    }
    return name + year + QStringLiteral("年") + QString::number(d.month) + QStringLiteral("月") +
           QString::number(d.day) + QStringLiteral("日");
}

QString dayNameText(const core::CivilDate& d, const std::string& closed) {
    QStringList names;
    if (const std::string_view holiday = core::holidayName(d); !holiday.empty())
        names << QString::fromUtf8(holiday.data(), static_cast<qsizetype>(holiday.size()));
    if (!closed.empty()) names << QString::fromStdString(closed);
    return names.join(QChar(0x3000));
}

QString pickedDateText(const core::CivilDate& d) {
    return QString::fromStdString(core::formatDateLong(d));
}
QString shownDateText(const core::CivilDate& d) {
    return QString::fromStdString(core::formatDateShort(d));
}

}  // namespace calendar
