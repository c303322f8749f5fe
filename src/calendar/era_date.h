// Japanese era dates: "令和2年5月3日", "平成31年4月30日", "令和元年5月1日"; and the two date
// texts the calendar hands back ("2020/05/03" picked, "2020/5/3" shown).
#pragma once

#include <string>

#include <QString>

#include "core/day_serial.h"

namespace calendar {

// `gengou` names the era from May 2019 on (the main window holds "令和").
QString eraDateText(const core::CivilDate& d, const QString& gengou);
// The calendar's label: the era date, and a national holiday's name after a full-width
// space ("令和3年11月3日　文化の日"), and the site's closed day's name (`closed`) after that.
QString eraLabelText(const core::CivilDate& d, const QString& gengou,
                     const std::string& closed = {});

QString pickedDateText(const core::CivilDate& d);  // 2020/05/03
QString shownDateText(const core::CivilDate& d);   // 2020/5/3

}  // namespace calendar
