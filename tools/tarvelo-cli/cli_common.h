// What every tarvelo-cli command shares: arguments, usage errors, printed lines.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace cli {

// One command-line argument: "--name=value" split at its first '=' (inlineValue true),
// anything else as it stands in `name`.
struct Argument {
    std::string name;
    std::string value;
    bool inlineValue = false;
};
Argument splitArgument(const std::string& arg);

// The arguments of a command on one workbook: its file name, the options `values` names
// (`--name VALUE` or `--name=VALUE`) and the options `flags` names, which stand alone.
// Returns 0, or usage()'s status for an unknown argument or option, a second file name,
// a missing value, or no file name at all.
int parseArguments(const std::vector<std::string>& args, std::string& input,
                   const std::map<std::string, std::string*>& values,
                   const std::map<std::string, bool*>& flags = {});

// "--help" or "-h".
bool isHelp(const std::string& arg);
// Prints the help text to standard output; returns 0.
int help();

// Prints the problem and the help text to standard error; returns 2.
int usage(const std::string& problem);

// Prints why a command failed to standard error; returns 1.
int failed(const std::string& reason);

// Ends a run that has done its work, at once, with `status`: a workbook it built is left
// for the system, which takes the whole heap back in one go (freeing a chart's blocks one
// by one was 3 % of its run, a large workbook's far more). Under the sanitizers it returns
// `status`, for the command to return as usual: the model is freed and a leak still found.
int endRun(int status);

// Every text printed passes through here: names from a workbook or the command line may
// hold escapes and line ends, which must not reach the terminal or forge a line.
void printLine(std::FILE* to, const std::string& text);

}  // namespace cli
