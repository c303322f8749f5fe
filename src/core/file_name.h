// A file's name within its path, as the system separates folders: what a window's title
// and a message name a workbook by.
#pragma once

#include <string>
#include <string_view>

namespace core {

// What follows the last folder separator of `path` ('/'; on Windows '\' too), or the whole
// path when it has none.
std::string fileNameOf(std::string_view path);

}  // namespace core
