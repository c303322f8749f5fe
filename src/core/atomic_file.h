// Writing whole files so that a failure never leaves a broken or half-replaced file: every
// target is checked first, written to a temporary file beside it, then put in place.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One file to write: where, and its whole content.
struct FileOutput {
    std::string path;
    std::string_view bytes;
};

// Refuses a target that exists and may not be replaced: not a regular file, read-only,
// or not writable by this user. Throws FileError naming the file and the reason.
void checkReplaceable(const std::string& path);
// The same rule as a question.
bool canReplace(const std::string& path);

// True when both paths name one file, whether it exists yet or not (links followed);
// false when either cannot be looked at (checkReplaceable then says why).
bool sameFile(const std::string& a, const std::string& b);

// Checks every target, writes each to a temporary file beside it, and only when all are
// written puts them in place together. On any failure every target is left as it was and
// no temporary file remains. A link is followed (its target is replaced); an existing
// file keeps its permission bits. Throws FileError naming the file and the reason.
void writeFilesAtomically(const std::vector<FileOutput>& outputs);
void writeFileAtomically(const std::string& path, std::string_view bytes);

// The whole content of a regular file of at most `maxBytes`; nullopt when there is no
// such file. Anything else that is not such a file (a FIFO, a device, a folder, a file
// too large) or cannot be read throws FileError naming the file and the reason, without
// waiting on it or reading more than `maxBytes`.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

// Keeps the file at `path` as it is now under the name `copy` (replacing an older one):
// a hard link where the file system allows it, else a copy. Throws FileError.
void keepAside(const std::string& path, const std::string& copy);

// The reason behind an errno value, in Japanese.
std::string systemErrorText(int err);

}  // namespace core
