// What every tarvelo-cli command shares: the help text, usage errors, and the printing
// set-up that only the PDF paths need.
#pragma once

#include <memory>
#include <string>

class QGuiApplication;

namespace cli {

extern const char* const kHelp;

// One command-line argument: "--name=value" split at its first '=' (inlineValue true),
// anything else as it stands in `name`.
struct Argument {
    std::string name;
    std::string value;
    bool inlineValue = false;
};
Argument splitArgument(const std::string& arg);

// Prints the problem and the help text to standard error; returns 2.
int usage(const std::string& problem);

// Qt's fonts and painter for printing, never a screen; the caller keeps it while printing.
std::unique_ptr<QGuiApplication> startPrinting(char* argv0);

}  // namespace cli
