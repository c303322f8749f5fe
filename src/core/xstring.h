// Texts as the spreadsheet file format's strings carry them (ST_Xstring): cells, shape
// names, and the bar records kept beside them, so that all hold the same characters.
#pragma once

#include <string>
#include <string_view>

namespace core {

// A character XML 1.0 cannot hold, and a carriage return that readers would turn into a
// line feed, as _xHHHH_; a literal "_xHHHH_" in the text with its underscore escaped as
// _x005F_. Bytes that are not UTF-8, and U+FFFE/U+FFFF, become U+FFFD: never written raw.
std::string xstring(std::string_view text);

// The inverse of xstring: _xHHHH_ escapes back to the characters they stand for.
std::string unxstring(std::string_view text);

// What a text is once saved and read again: U+FFFD for what cannot be written.
inline std::string storedText(std::string_view text) { return unxstring(xstring(text)); }

}  // namespace core
