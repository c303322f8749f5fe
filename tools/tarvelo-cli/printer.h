// Printing from the command line: the printer helper program, started only by the
// commands that print, so that tarvelo-cli itself stays a static program without Qt.
#pragma once

#include <string>
#include <string_view>

#include "sheetprint/page_limit.h"

namespace cli {

// Where the helper lies: at the same place beside the program in the build tree and
// where it is installed, found from the program's own path (never the working folder
// or the environment). Throws std::runtime_error when that path cannot be read.
std::string printerPath();

class Printer {
public:
    // Finds the helper; throws std::runtime_error naming it and the reason when it is not
    // there to run, before the command makes anything.
    Printer();

    // The PDF of the worksheet `sheetName` of the workbook in `workbook` (its .xlsx bytes),
    // printed by the helper; throws std::runtime_error with the helper's message when it
    // refuses, or the reason it could not run. `filePath`: the workbook's file, as the
    // header and footer name it.
    std::string pdf(std::string_view workbook, const std::string& sheetName,
                    const std::string& filePath,
                    std::size_t maxPages = sheetprint::kMaxPrintedPages) const;

private:
    std::string path_;
};

}  // namespace cli
