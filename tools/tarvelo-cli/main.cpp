// tarvelo-cli: makes process charts from a script, with the same generator as the main
// window's "エクセル変換"; reports, prints and saves again existing workbooks; draws bars.
// The commands stand in one table (commands.cpp).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/builtin/builtin_engine.h"
#include "cli_common.h"
#include "commands.h"
#include "console.h"
#include "core/large_memory.h"
#include "core/version.h"

namespace {

constexpr std::size_t kHeapStep = 64u << 20;

int run(int argc, char* argv[]) {
    // A run builds one workbook and ends: memory freed on the way is kept for reuse rather
    // than given back and faulted in again (a third of a chart's time went to page faults).
    core::keepFreedMemory();
    cli::prepareConsole();
    automation::registerBuiltinEngine();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && cli::isHelp(args[0])) return cli::help();
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("tarvelo-cli %s (%s)\n", TARVELO_VERSION, TARVELO_BUILD_DATE);
        return 0;
    }
    const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
    // chart reads its own options: there "-h" may be the value of one.
    if (!args.empty() && args[0] != "chart" && std::any_of(rest.begin(), rest.end(), cli::isHelp))
        return cli::help();
    const cli::Command* command = args.empty() ? nullptr : cli::findCommand(args[0]);
    if (!command)
        return cli::usage("コマンドは " + cli::commandNames() +
                          " のどれかです (the command is one of " + cli::commandNames() + ")");
    // A command builds a workbook model of many small blocks: the heap grows in huge pages.
    core::growHeapInHugePages(kHeapStep);
    return command->run(rest);
}

}  // namespace

int main(int argc, char* argv[]) { return run(argc, argv); }
