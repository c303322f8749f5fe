// The printer as a module opened at run time: tarvelo-cli opens it only when it prints, so
// that its xlsx commands start without Qt. No Qt here; both sides include this header.
#pragma once

#include <cstddef>
#include <string>

#include "sheetprint/page_limit.h"
#include "sheetprint/printer_version.h"

namespace engine {
class Worksheet;
}

namespace sheetprint {

// The module and the program are built together from the same sources; the version (a
// hash of the engine's headers, made when the build is configured) guards against a
// module left from another build.
inline constexpr int kPrinterModuleVersion = TARVELO_PRINTER_VERSION;
inline constexpr const char* kPrinterModuleEntry = "tarvelo_printer_module";

struct PrinterModule {
    int version;
    // Qt for printing (offscreen platform, the fonts' substitutes); once, before printing.
    void (*start)(const char* argv0);
    // The PDF of a sheet into `pdf`, as the window's export writes it, refused beyond
    // `maxPages` pages. Nothing is thrown across: the program may link its own C++ runtime,
    // whose unwinder cannot take the module's exceptions. A refusal returns false with its
    // message, for a person, in `error`.
    bool (*printPdf)(const engine::Worksheet& sheet, const char* filePath, std::size_t maxPages,
                     std::string& pdf, std::string& error);
};
// Qt stays up until the process ends; the program ends without exit handlers (a
// QGuiApplication destroyed by them crashes) or ends Qt itself.

}  // namespace sheetprint
