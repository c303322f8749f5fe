// Number format codes: which ones show dates, and the text a value shows under a code
// (the date parts, General, and plain numbers), as the Japanese-locale spreadsheet does.
#pragma once

#include "engine/visibility.h"

#include <string>
#include <string_view>

namespace engine {

// True when the code shows a date or time (y, m, d, aaa, h, s outside quotes and brackets).
bool isDateFormatCode(std::string_view code);

// The code of a built-in number format as the Japanese-locale spreadsheet shows it
// (14 is "yyyy/m/d"); "" for an id that has none.
std::string_view builtinNumberFormat(int id);

// Text of `value` under `code`. Date codes: yyyy yy m mm d dd ddd dddd aaa aaaa and literals;
// other codes fall back to General (core::generalNumberText).
std::string formatNumber(double value, std::string_view code);

}  // namespace engine
