// The steps of an atomic save that each system takes its own way (atomic_file_linux.cpp,
// atomic_file_windows.cpp); atomic_file.cpp puts them in order for one file or many.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace core::save_steps {

// One target being replaced: where its bytes really go and its temporary files.
struct Staged;
// Removes what is left of the temporary files (after a replacement: the old content).
struct StagedDeleter {
    void operator()(Staged* s) const;
};
using StagedFile = std::unique_ptr<Staged, StagedDeleter>;

// Follows `path` to where its bytes go and refuses a target that may not be replaced.
// Throws FileError naming the file and the reason.
StagedFile prepare(const std::string& path);
// The path as asked for, for messages.
const std::string& askedPath(const Staged& s);
// The folder the bytes go into.
std::string targetFolder(const Staged& s);
// Removes the temporary files a killed save left in `folder`, best effort.
void sweepFolder(const std::string& folder);
// Writes `bytes` whole to a temporary file beside the target and flushes it; throws FileError.
void writeBeside(Staged& s, std::string_view bytes);
// Puts the written file in place; false with the reason in `why` when it could not.
bool place(Staged& s, std::string& why);
// Undoes place(), best effort: the target as it was.
void undoPlace(Staged& s);

}  // namespace core::save_steps
