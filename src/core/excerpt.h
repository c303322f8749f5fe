// The part of a user's text that a message quotes: long texts would make a message box
// unreadable (and slow to lay out), control characters would break its lines or, printed
// to a terminal, drive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kExcerptChars = 80;

// The number of characters of a UTF-8 text.
std::size_t utf8Length(std::string_view text);

// At most `maxChars` characters of `text` (UTF-8), followed by "…" when it was longer;
// control characters shown as U+FFFD.
std::string excerpt(std::string_view text, std::size_t maxChars = kExcerptChars);

// The whole text with every control character (C0, DEL, C1: line ends and escapes
// included) and every byte that is not UTF-8 shown as U+FFFD: safe to print.
std::string printable(std::string_view text);

}  // namespace core
