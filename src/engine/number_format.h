// Number format codes as the Japanese-locale spreadsheet shows them: sections and
// conditions, colours, digits, thousands and scaling, percent, scientific, fractions,
// literals, padding and fill, text, dates and times, elapsed time, Japanese eras, kanji
// numerals, locale and currency tags. A code is parsed once and kept.
#pragma once

#include "engine/visibility.h"

#include <string>
#include <string_view>

namespace engine {

// True when the code shows a date or time (y, m, d, aaa, h, s, g, e outside quotes and
// brackets) in its first section.
bool isDateFormatCode(std::string_view code);

// The code of a built-in number format as the Japanese-locale spreadsheet shows it
// (14 is "yyyy/m/d"); "" for an id that has none.
std::string_view builtinNumberFormat(int id);

// What a value shows under a code.
struct FormattedValue {
    std::string text;
    int colour = 0;  // palette index (1..56) of a [Red] or [ColorN] tag; 0: the cell's own
    // A *x in the code: x repeated at `fillAt` of `text` until the text fills its cell.
    std::size_t fillAt = std::string::npos;
    std::string fill;
};

// `value` under `code`; a code that does not parse shows the value as General.
FormattedValue formatValue(double value, std::string_view code);
// A text cell under `code`: its text section (or the one section with @), else as it is.
FormattedValue formatTextValue(std::string_view text, std::string_view code);

// The text alone, without fill: TEXT(), the edit text.
std::string formatNumber(double value, std::string_view code);

// A number as the formula bar shows it for editing under `code`: a date as yyyy/m/d (with
// h:mm:ss when it has a time), a time alone as h:mm:ss, a percentage with its %, anything
// else in full (15 significant digits).
std::string editText(double value, std::string_view code);

// General: at most 11 characters, the digits a cell of `maxChars` characters holds, then
// scientific ("1.23457E+11"); "#NUM!" for infinities and NaN.
std::string generalText(double value, int maxChars = 11);

}  // namespace engine
