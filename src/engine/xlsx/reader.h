// Opening an .xlsx package as a workbook: every part read and checked, the model filled,
// and everything the model does not hold kept for the save.
#pragma once

#include "engine/visibility.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Workbook;
}

namespace engine::xlsx {

// Largest file opened: far beyond any chart, small enough to read into memory.
inline constexpr std::size_t kMaxWorkbookFileBytes = 512u << 20;

// The workbook in `bytes`, which came from `path`. Throws Error naming the file and the
// reason when it cannot be read, or cannot be kept whole when saved (macros, Strict).
std::shared_ptr<Workbook> readWorkbook(std::string_view bytes, const std::string& path);
// Reads the file at `path` (a regular file of at most kMaxWorkbookFileBytes).
std::shared_ptr<Workbook> openWorkbook(const std::string& path);

}  // namespace engine::xlsx
