// One run of the printer helper, the step each system takes its own way (printer_linux.cpp,
// printer_windows.cpp); printer.cpp asks for the run and reads what came back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct HelperRun {
    std::optional<int> exitCode;  // none when it ended abnormally
    std::string abnormalEnd;      // then how, for the message: "on signal 11"
    std::string out, err;         // its standard output and error
};

// Runs `argv` (the helper's path first) with `input` as its standard input and waits for
// it. Throws std::runtime_error when it cannot be started or waited for.
HelperRun runHelper(const std::vector<std::string>& argv, std::string_view input);

}  // namespace cli
