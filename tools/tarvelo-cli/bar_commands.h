// tarvelo-cli's bar commands: one bar from options (`bar`), or a plan of bars from a CSV
// file (`bars`), drawn on a workbook with the main window's writers and saved.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Exit status: 0 every bar drawn and saved, 1 a bar or the workbook failed (reason on
// standard error, no file written), 2 usage error.
int barCommand(const std::vector<std::string>& args);
int barsCommand(const std::vector<std::string>& args);
// The bars a sheet holds, as a plan `bars` draws again: 0 written, 1 the workbook could
// not be read or the plan not written, 2 usage error.
int planCommand(const std::vector<std::string>& args);

}  // namespace cli
