// Windows separates folders by a backslash as well as a slash (C:\Users\a\工程表.xlsx).
#include "core/file_name.h"

namespace core {

std::string fileNameOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace core
