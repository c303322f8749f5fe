// Printing from the command line: the printer module, opened only by the commands that
// print, so that the others run without loading Qt.
#pragma once

#include <string>

#include "engine/worksheet.h"
#include "sheetprint/printer_module.h"

namespace cli {

// Where the module lies: at the same place beside the program in the build tree and
// where it is installed, found from the program's own path (never the working folder
// or the environment).
std::string printerModulePath();

class Printer {
public:
    // Opens the module and starts Qt; throws std::runtime_error naming the module and the
    // reason when it cannot.
    explicit Printer(const char* argv0);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The PDF of a sheet; throws what the printer throws.
    std::string pdf(const engine::Worksheet& sheet) const { return module_->printPdf(sheet); }

private:
    const sheetprint::PrinterModule* module_ = nullptr;
};

}  // namespace cli
