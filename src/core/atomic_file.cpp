// The order of an atomic save, the same on every system: check every target, write each
// beside it, then put them in place together, taking back the earlier ones on a failure.
#include "core/atomic_file.h"

#include <vector>

#include "core/atomic_save_steps.h"

namespace core {

void checkReplaceable(const std::string& path) { save_steps::prepare(path); }

bool canReplace(const std::string& path) {
    try {
        save_steps::prepare(path);
        return true;
    } catch (const FileError&) {
        return false;  // refused, or cannot even be looked at: the answer asked for is "no"
    }
}

void writeFilesAtomically(const std::vector<FileOutput>& outputs) {
    using namespace save_steps;
    std::vector<StagedFile> staged;
    staged.reserve(outputs.size());
    for (const FileOutput& o : outputs) staged.push_back(prepare(o.path));
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const std::string folder = targetFolder(*staged[i]);
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) seen = seen || targetFolder(*staged[j]) == folder;
        if (!seen) sweepFolder(folder);
    }
    for (std::size_t i = 0; i < staged.size(); ++i) writeBeside(*staged[i], outputs[i].bytes);
    for (std::size_t i = 0; i < staged.size(); ++i) {
        std::string why;
        if (place(*staged[i], why)) continue;
        for (std::size_t j = i; j-- > 0;) undoPlace(*staged[j]);
        throw FileError("ファイル「" + askedPath(*staged[i]) +
                        "」に書き込めません: ファイルを置き換えられません (" + why + ")");
    }
    // The temporary files go with `staged`, on success and on failure alike.
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    writeFilesAtomically({{path, bytes}});
}

}  // namespace core
