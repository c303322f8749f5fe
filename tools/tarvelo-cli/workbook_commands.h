// tarvelo-cli's commands on an existing workbook: info, pdf and resave.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Each takes the arguments after the command's name and returns the exit status:
// 0 done, 1 the workbook could not be read or written (reason on standard error),
// 2 usage error.
int infoCommand(const std::vector<std::string>& args);
int pdfCommand(const std::vector<std::string>& args);
int resaveCommand(const std::vector<std::string>& args);

}  // namespace cli
