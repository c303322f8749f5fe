// How far each bar's work has got (進捗): a percentage and its actual dates, kept in the
// bar's record and set by id or by the bar's row, so that a redrawn chart keeps them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "automation/excel.h"

namespace bars {

// The recorded bar the sheet shows whose start row is `row`; throws BarError when the row
// holds none, or several (then the ids say which).
int barOnRow(const automation::Worksheet& sheet, int row);

// Sets the progress fields of the recorded bar `id` on `sheet` ("progress" 0..100,
// "actual-from", "actual-to", "actual-colour", "actual-place", as a plan holds them; an
// empty value clears one) in its record; the cells stay as they are, the actual bar is
// drawn again when its dates or look changed. Throws BarError saying why: no such bar, a
// bar changed since it was drawn, a value refused, an actual end before its start.
void setProgress(const automation::Worksheet& sheet, int id,
                 const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace bars
