// tarvelo-cli's arguments, usage errors and the lines it prints.
#include "cli_common.h"

#include <cstdio>

#include "commands.h"
#include "core/excerpt.h"

namespace cli {

Argument splitArgument(const std::string& arg) {
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, {}, false};
    return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

int help() {
    std::fputs(helpText().c_str(), stdout);
    return 0;
}

int usage(const std::string& problem) {
    printLine(stderr, "tarvelo-cli: " + problem);
    std::fprintf(stderr, "\n%s", helpText().c_str());
    return 2;
}

int failed(const std::string& reason) {
    printLine(stderr, reason);
    return 1;
}

void printLine(std::FILE* to, const std::string& text) {
    const std::string shown = core::printable(text);
    std::fwrite(shown.data(), 1, shown.size(), to);
    std::fputc('\n', to);
}

}  // namespace cli
