// tarvelo-cli's arguments, usage errors and the lines it prints.
#include "cli_common.h"

#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "core/excerpt.h"

namespace cli {

// Turns a command's arguments into values and its outcome into an exit status. parseArguments
// splits each argument with splitArgument and writes through the caller's pointers, so a default
// set beforehand stands when its option is absent. help returns 0, failed 1 and usage 2, so a
// command can return their result directly. Messages go through printLine, while the help text is
// written as it stands.
Argument splitArgument(const std::string& arg) {
    const auto eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, {}, false};
    return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

int parseArguments(const std::vector<std::string>& args, std::string& input,
                   const std::map<std::string, std::string*>& values,
                   const std::map<std::string, bool*>& flags) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto [name, value, inlineValue] = splitArgument(args[i]);
        // A flag written with a value, as in --flag=1, does not match here and falls through to
        // the lookup in `values`.
        if (const auto flag = flags.find(name); flag != flags.end() && !inlineValue) {
            *flag->second = true;
            continue;
        }
        if (name.rfind("--", 0) != 0) {
            if (!input.empty())
                return usage("不明な引数 (unknown argument): " + core::excerpt(args[i]));
            input = args[i];
            continue;
        }
        const auto option = values.find(name);
        if (option == values.end())
            return usage("不明なオプション (unknown option): " + core::excerpt(name));
        if (!inlineValue) {
            if (i + 1 >= args.size()) return usage(name + " に値がありません (missing value)");
            // The next argument is taken whatever it looks like, so a value may itself begin with
            // dashes.
            value = args[++i];
        }
        *option->second = value;
    }
    if (input.empty()) return usage("ブックのファイル名がありません (no workbook given)");
    return 0;
}

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

int help() {
    std::fputs(helpText().c_str(), stdout);
    return 0;
}

int usage(const std::string& problem) {
    printLine(stderr, "tarvelo-cli: " + problem);
    // The help text holds percent signs ("0..100 %"), so it is passed as an argument and not as
    // the format.
    std::fprintf(stderr, "\n%s", helpText().c_str());
    return 2;
}

int endRun(int status) {
#if defined(__SANITIZE_ADDRESS__)
    return status;
#else
    // _Exit runs no destructors and is not bound to flush the streams, so buffered output could be
    // lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#endif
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
