// Reading the zip container of an .xlsx package into its parts, with limits that keep a
// hostile file from exhausting the program: the first layer of opening a workbook.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xlsx/parts.h"

namespace engine::xlsx {

// What each part read keeps besides its content.
enum class StoredViews {
    None,  // parts as plain content, free to be changed and zipped again
    Keep,  // each part's stored data too, a view into `bytes`, which must outlive the parts
};

// The parts of the package in `bytes`, in the container's order, names as stored. Throws
// Error naming `fileName` and the reason: not a zip (an encrypted workbook or an old .xls
// is named as such), cut short or corrupt, encrypted parts, a part or the whole inflating
// beyond the limits, a name given twice.
// With StoredViews::Keep, a deflated part larger than `deferAbove` bytes is left deferred
// (Part::deferred): its reader inflates it, and it is checked then.
std::vector<Part> readPackage(std::string_view bytes, const std::string& fileName,
                              const PackageLimits& limits = {},
                              StoredViews views = StoredViews::None,
                              std::uint64_t deferAbove = UINT64_MAX);

}  // namespace engine::xlsx
