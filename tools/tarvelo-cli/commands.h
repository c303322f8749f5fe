// tarvelo-cli's commands, in one table: what dispatch, --help and the usage line read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Command {
    const char* name;
    // Takes the arguments after the command's name; returns the exit status: 0 done,
    // 1 failed (the reason on standard error), 2 usage error.
    int (*run)(const std::vector<std::string>& args);
    const char* synopsis;  // its lines under "Usage:"
    const char* help;      // its section of the help text
};

std::span<const Command> commands();
const Command* findCommand(std::string_view name);  // nullptr for an unknown name
std::string commandNames();                         // "chart, info, pdf, ..."
std::string helpText();

}  // namespace cli
