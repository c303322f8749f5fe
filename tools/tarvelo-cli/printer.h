// Printing from the command line: the printer module, opened only by the commands that
// print, so that the others run without loading Qt.
#pragma once

#include <string>

#include "automation/excel.h"
#include "sheetprint/printer_module.h"

namespace cli {

// Where the module lies: at the same place beside the program in the build tree and
// where it is installed, found from the program's own path (never the working folder
// or the environment). Throws std::runtime_error when that path cannot be read.
std::string printerModulePath();

class Printer {
public:
    // Opens the module and starts Qt (once for the process); throws std::runtime_error
    // naming the module and the reason when it cannot.
    explicit Printer(const char* argv0);

    // The PDF of a sheet of the built-in engine; throws what the printer throws.
    // `filePath`: the workbook's file, as the header and footer name it.
    std::string pdf(const automation::Worksheet& sheet, const std::string& filePath,
                    std::size_t maxPages = sheetprint::kMaxPrintedPages) const;

private:
    const sheetprint::PrinterModule* module_ = nullptr;
};

// Whether a Printer was made: Qt runs, and the process ends through endProcess.
bool printerStarted();
// Flushes standard output and error and ends the process without running destructors or
// exit handlers (Qt's teardown), with `status`.
[[noreturn]] void endProcess(int status);

}  // namespace cli
