// Numbers as text: the shortest decimal text that reads back as the same double, whole
// numbers without a point, as the file format stores them and the General format shows
// them.
#pragma once

#include <string>

namespace core {

// For finite values.
std::string shortestNumberText(double v);
// The General number format: as shortestNumberText, "#NUM!" for infinities and NaN.
std::string generalNumberText(double v);

}  // namespace core
