// A whole number typed as text, read one way wherever a field takes one: optional
// leading blanks, an optional sign, decimal digits, nothing after them.
#pragma once

#include <optional>
#include <string_view>

namespace core {

// nullopt when the text is not such a number or lies outside int.
std::optional<int> parseWholeNumber(std::string_view text);
// Whether the text is written as such a number, however large.
bool isWholeNumberText(std::string_view text);

}  // namespace core
