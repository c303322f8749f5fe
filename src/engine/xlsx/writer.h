// Writing a workbook as an .xlsx package: all parts, zipped, written atomically.
#pragma once

#include "engine/visibility.h"

#include <string>

namespace engine {
class Workbook;
}

namespace engine::xlsx {

// The whole package as bytes. `rewriteAll`: a workbook read from a file has every part the
// model covers written again from the model, changed or not (tests check the write-back so).
std::string packageBytes(const Workbook& wb, bool rewriteAll = false);

// Atomic: a failure leaves an existing file at `path` untouched. Throws engine::Error.
void writeWorkbook(const Workbook& wb, const std::string& path);

}  // namespace engine::xlsx
