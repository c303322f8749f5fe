// tarvelo-cli progress: a recorded bar's 進捗 (percent and actual dates) set in its record,
// the bar picked by its id or its row, and the workbook saved.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit status: 0 set and saved, 1 the workbook, the bar or a value refused (reason on
// standard error, no file written), 2 usage error.
int progressCommand(const std::vector<std::string>& args);

}  // namespace cli
