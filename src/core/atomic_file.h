// Writing a whole file atomically: a temporary file in the same folder, flushed, then
// renamed over the target, so that a failure leaves any earlier file whole.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FileError naming the file and the reason.
void writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace core
