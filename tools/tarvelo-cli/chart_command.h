// tarvelo-cli chart: a process chart from options, made by the main window's generator,
// saved as .xlsx and, with --pdf, printed.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit status: 0 saved, 1 the chart failed (reason on standard error, no file written),
// 2 usage error.
int chartCommand(const std::vector<std::string>& args);

}  // namespace cli
