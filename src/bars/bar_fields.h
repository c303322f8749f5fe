// A bar as named fields: the columns of a bar plan, the options of `tarvelo-cli bar`, and
// the attributes a bar's record keeps in the workbook. One table of names and what each
// sets, read and written from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bars/bar_writer.h"

namespace bars {

// A bar as fields give it, before it is checked against the sheet.
struct PlannedBar {
    BarRequest request;
    bool dates = false, columns = false, endRowGiven = false, rowGiven = false;
    // "days": the bar ends after this many working days from its start (the start is day
    // 1); 0 when `to` gives the end. The drawer finds the day on the chart.
    int days = 0;
};
// The field that gives a bar by its length in working days; read, never written (a plan
// written from a sheet gives each bar's end date).
inline constexpr const char* kDaysField = "days";

// A colour as written, RRGGBB, and as the bar panel holds it, red in the low byte; throws
// std::invalid_argument for text that is not six hex digits.
std::uint32_t panelColour(const std::string& rrggbb);
std::string colourText(std::uint32_t panel);

// The defaults of a field left out: red line, no columns named.
PlannedBar defaultPlannedBar();

// The field names in the plan's order (from, to, from-column, ..., height).
const std::vector<std::string>& fieldNames();
// One of fieldNames() or kDaysField.
bool isFieldName(const std::string& name);

// Sets one field; throws std::invalid_argument saying why the value is refused (in
// Japanese: "1 から 5 までです").
void setField(PlannedBar& bar, const std::string& name, const std::string& value);
// The same for a name that may be no field's: false, and nothing set, for such a name.
bool setKnownField(PlannedBar& bar, std::string_view name, const std::string& value);

// What is missing or contradicts; empty when the bar can be drawn.
std::string missingFields(const PlannedBar& bar);
// The actual dates' contradiction (an end before the start), or empty.
std::string actualDatesFault(const BarRequest& request);

// The request as fields, every name of fieldNames() in its order; the fields of the
// other mode are empty.
std::vector<std::pair<std::string, std::string>> fieldsOf(const BarRequest& request,
                                                          bool byColumns);

}  // namespace bars
