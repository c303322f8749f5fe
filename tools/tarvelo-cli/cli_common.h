// What every tarvelo-cli command shares: the help text and usage errors.
#pragma once

#include <string>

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

}  // namespace cli
