// Code page 932 (Shift_JIS as Windows has it) and UTF-8 for the plan files: through glibc's
// iconv on Linux, the system's own conversion on Windows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Whether `bytes` are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The CP932 text `bytes` as UTF-8; nothing when they are not text of that code page.
std::optional<std::string> utf8FromCp932(std::string_view bytes);

// The UTF-8 text as CP932; nothing when a character has no place in it, with `bad` set to
// the offset of that character's first byte.
std::optional<std::string> cp932FromUtf8(std::string_view text, std::size_t& bad);

}  // namespace cli
