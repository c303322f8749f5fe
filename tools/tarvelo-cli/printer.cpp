// What the printer helper's run means, the same on every system: the PDF, or the reason
// it gave (its standard error), or how it ended.
#include "printer.h"

#include <stdexcept>

#include "core/excerpt.h"
#include "printer_run.h"
#include "sheetprint/printer_helper.h"

namespace cli {

namespace helper = sheetprint::helper;

std::string Printer::pdf(std::string_view workbook, const std::string& sheetName,
                         const std::string& filePath, std::size_t maxPages) const {
    HelperRun run = runHelper({path_, helper::kVersionOption, std::to_string(helper::kVersion),
                               helper::kSheetOption, sheetName, helper::kFileOption, filePath,
                               helper::kMaxPagesOption, std::to_string(maxPages)},
                              workbook);
    if (run.exitCode == helper::kPrinted) return std::move(run.out);
    if (run.exitCode == helper::kOtherVersion)
        throw std::runtime_error("印刷プログラム「" + core::printable(path_) +
                                 "」はこのプログラムのものではありません (the printer does not "
                                 "belong to this program)");
    if (!run.exitCode)
        throw std::runtime_error("印刷プログラムが異常終了しました (the printer ended " +
                                 run.abnormalEnd + ")");
    // Its message, the last line break taken off.
    std::string& message = run.err;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    throw std::runtime_error(message.empty() ? "印刷できませんでした (printing failed)" : message);
}

}  // namespace cli
