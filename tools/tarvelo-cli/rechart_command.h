// tarvelo-cli rechart: a chart made again at a new first day (and division count) with its
// item names and its bars drawn again, or its bars moved by a number of days.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit status: 0 saved (bars that do not fit listed on standard error), 1 the workbook
// could not be read or written, or with --strict a bar did not fit (nothing written), 2
// usage error.
int rechartCommand(const std::vector<std::string>& args);

}  // namespace cli
