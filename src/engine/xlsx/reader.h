// Opening an .xlsx package as a workbook: every part read and checked, the model filled,
// and everything the model does not hold kept for the save.
#pragma once

#include "engine/visibility.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Workbook;
}

namespace engine::xlsx {

// Largest file opened: far beyond any chart, small enough to read into memory.
inline constexpr std::size_t kMaxWorkbookFileBytes = 512u << 20;

// The workbook in `bytes`, which came from `path`. Throws Error naming the file and the
// reason when it cannot be read, or cannot be kept whole when saved (macros, Strict).
std::shared_ptr<Workbook> readWorkbook(std::string_view bytes, const std::string& path);
// The same without a copy: the workbook holds on to `bytes`, its unchanged parts saved
// from them as they were stored.
std::shared_ptr<Workbook> readWorkbook(std::shared_ptr<const std::string> bytes,
                                       const std::string& path);
// Reads the file at `path` (a regular file of at most kMaxWorkbookFileBytes).
std::shared_ptr<Workbook> openWorkbook(const std::string& path);

// One tab of a workbook: a worksheet of the model, or a sheet of another kind that a file
// brought and the save keeps ("chartsheet", "dialogsheet"...: its relationship's kind).
struct SheetTab {
    std::string name;
    std::string kind;  // empty for a worksheet
};
// Every tab in the workbook's order.
std::vector<SheetTab> sheetTabs(const Workbook& wb);

}  // namespace engine::xlsx
