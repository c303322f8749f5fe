// Spreadsheet column names: bijective base 26 (1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// n >= 1.
std::string columnName(std::int64_t n);

// Letters A..Z in either case; nullopt for anything else or a number beyond int64.
std::optional<std::int64_t> columnNumber(std::string_view letters);

}  // namespace core
