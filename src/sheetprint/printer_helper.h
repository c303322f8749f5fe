// The printer as a helper program that tarvelo-cli starts only when it prints, so that the
// command line program stays static and free of Qt. No Qt here; both sides include this.
#pragma once

#include "sheetprint/page_limit.h"
#include "sheetprint/printer_version.h"

namespace sheetprint::helper {

// Its file name, beside tarvelo-cli at TARVELO_PRINTER_FROM_BIN from the programs' folder.
inline constexpr const char* kProgram = "tarvelo-printer";

// The helper and the program are built together from the same sources; the version (a
// hash of the engine's headers, made when the build is configured) guards against a
// helper left from another build.
inline constexpr int kVersion = TARVELO_PRINTER_VERSION;

// Its command line, every option given:
//   tarvelo-printer --version V --sheet NAME --file PATH --max-pages N
// Standard input: the workbook, as its .xlsx bytes. NAME: the worksheet to print. PATH: the
// workbook's file, as the header and footer name it (&F, &Z). Standard output: the PDF.
inline constexpr const char* kVersionOption = "--version";
inline constexpr const char* kSheetOption = "--sheet";
inline constexpr const char* kFileOption = "--file";
inline constexpr const char* kMaxPagesOption = "--max-pages";

// Its exit status. On any but kPrinted, standard error holds the message, for a person.
inline constexpr int kPrinted = 0;
inline constexpr int kRefused = 1;       // the workbook cannot be read or printed
inline constexpr int kMisused = 2;       // its command line is wrong
inline constexpr int kOtherVersion = 3;  // built with another program

}  // namespace sheetprint::helper
