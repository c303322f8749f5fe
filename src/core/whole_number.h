// A whole number typed as text, read the way the program has always read one: optional
// leading blanks, an optional sign, decimal digits, nothing after them.
#pragma once

#include <optional>
#include <string_view>

namespace core {

std::optional<int> parseWholeNumber(std::string_view text);

}  // namespace core
