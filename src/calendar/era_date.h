// Japanese era dates: "令和2年5月3日", "平成31年4月30日", "令和元年5月1日"; and the two date
// texts the calendar hands back ("2020/05/03" picked, "2020/5/3" shown).
#pragma once

#include <string>

#include <QString>

#include "core/day_serial.h"

namespace calendar {

// `gengou` names the era from May 2019 on (the main window holds "令和").
QString eraDateText(const core::CivilDate& d, const QString& gengou);
// What the calendar says of a day beside its era date: a national holiday's name, then the
// site's closed day's name (`closed`), a full-width space between ("憲法記念日　連休");
// empty for other days.
QString dayNameText(const core::CivilDate& d, const std::string& closed = {});

QString pickedDateText(const core::CivilDate& d);  // 2020/05/03
QString shownDateText(const core::CivilDate& d);   // 2020/5/3

}  // namespace calendar
