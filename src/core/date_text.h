// Date text as the Japanese short date form reads and writes it:
// "2021/1/5" or "2021/01/05" in, "yyyy/MM/dd" or "y/M/d" out.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/day_serial.h"

namespace core {

class DateTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Year, month and day as decimal digits separated by '/'; throws DateTextError with a
// message naming the text when it is not a date. A year of one or two digits follows the
// short-date window of desktop systems: 00..29 is 2000..2029, 30..99 is 1930..1999.
CivilDate parseDateText(std::string_view text);

// Why the date field `field` ("開始日") holding `text` gives no date: that it is empty, or
// that its text is not a date.
std::string notADate(std::string_view field, std::string_view text);
// The same rule without the message: nullopt when the text is not a date.
std::optional<CivilDate> tryParseDateText(std::string_view text);

std::string formatDateLong(const CivilDate& d);   // 2021/04/05
std::string formatDateShort(const CivilDate& d);  // 2021/4/5

}  // namespace core
