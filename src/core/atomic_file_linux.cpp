// POSIX steps of the atomic save: check a target, write to an unnamed file (O_TMPFILE) or a
// short temporary name beside it, fsync, then swap it with its target (renameat2
// RENAME_EXCHANGE) so that a later failure can swap it back. Also sameFile and reads.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>

#include "core/atomic_save_steps.h"
#include "core/whole_io.h"

namespace core {

namespace {
[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw FileError("ファイル「" + path + "」に書き込めません: " + why);
}

std::string withReason(const char* what, int err) {
    return std::string(what) + " (" + systemErrorText(err) + ")";
}

[[noreturn]] void failErrno(const std::string& path, const char* what, int err) {
    fail(path, withReason(what, err));
}

std::string folderOf(const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

std::string canonical(const char* path) {
    std::unique_ptr<char, decltype(&std::free)> r(::realpath(path, nullptr), std::free);
    return r ? std::string(r.get()) : std::string();
}

// Where the bytes really go: a link's final target; whether it exists, and its status.
struct Target {
    std::string path;  // as given, for messages
    std::string real;  // links followed
    bool exists = false;
    struct stat st {};
};

Target resolve(const std::string& path) {
    if (path.empty()) throw FileError("ファイル名が空です");
    Target t{path, path};
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0) {
        if (errno != ENOENT) failErrno(path, "ファイルを調べられません", errno);
        return t;
    }
    if (S_ISLNK(lst.st_mode)) {
        t.real = canonical(path.c_str());
        if (t.real.empty()) failErrno(path, "リンク先をたどれません", errno);
    }
    if (::stat(t.real.c_str(), &t.st) != 0) failErrno(path, "ファイルを調べられません", errno);
    t.exists = true;
    return t;
}

// Why the target may not be replaced; empty when it may.
std::string refusal(const Target& t) {
    if (t.exists) {
        if (!S_ISREG(t.st.st_mode)) return "通常のファイルではありません";
        // Root may write anything; a file or folder without write bits was still made
        // read-only on purpose, and stays as it is.
        if ((t.st.st_mode & 0222) == 0) return "読み取り専用のファイルです";
        if (::access(t.real.c_str(), W_OK) != 0)
            return withReason("このファイルは変更できません", errno);
    }
    const std::string dir = folderOf(t.real);
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0) return withReason("フォルダがありません", errno);
    if (!S_ISDIR(ds.st_mode)) return "「" + dir + "」はフォルダではありません";
    if ((ds.st_mode & 0222) == 0) return "フォルダが読み取り専用です";
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return withReason("フォルダに書き込めません", errno);
    return {};
}

void check(const Target& t) {
    if (const std::string why = refusal(t); !why.empty()) fail(t.path, why);
}

}  // namespace

// A temporary file beside its target, removed unless it was put in place.
struct save_steps::Staged {
    Target target;
    std::string tmp;
    bool swapped = false;  // tmp now holds the target's old content
    bool created = false;  // the target did not exist and is now the new file
};
using save_steps::Staged;

namespace {

// A short name beside the target: a long target name must not become too long.
std::string temporaryName(const std::string& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = folder + "/.~tarvelo-";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Links `from` (a file, or /proc/self/fd/N for an unnamed one) under a new temporary name
// in `folder`; false with errno set when it cannot.
bool linkUnderTemporaryName(const std::string& from, const std::string& folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// Gives the new file the target's permission bits (and owner, as root), writes it whole
// and flushes it; the errno text of what failed, or empty.
const char* fill(int fd, const Target& target, std::string_view bytes) {
    mode_t mode;
    if (target.exists) {
        mode = target.st.st_mode & 07777;
        if (::geteuid() == 0 && ::fchown(fd, target.st.st_uid, target.st.st_gid) != 0)
            return "所有者を引き継げません";
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return "ファイルの属性を設定できません";
    if (!writeAll(fd, bytes)) return "書き込みに失敗しました";
    if (::fsync(fd) != 0) return "ディスクへの書き出しに失敗しました";
    return nullptr;
}

// fill(), closing `fd` and throwing when it fails.
void fillOrFail(int fd, const Target& target, std::string_view bytes) {
    if (const char* failed = fill(fd, target, bytes)) {
        const int err = errno;
        ::close(fd);
        failErrno(target.path, failed, err);
    }
}

// Whether `name` is one temporaryName() or writeBeside()'s mkstemp pattern gives.
bool isOurTemporaryName(std::string_view name) {
    constexpr std::string_view kPrefix = ".~tarvelo-";
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    const std::string_view rest = name.substr(kPrefix.size());
    if (rest.size() != 6 && rest.size() != 8) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// Puts one staged file in place; false with errno set when it could not.
bool putInPlace(Staged& s) {
    const char* tmp = s.tmp.c_str();
    const char* target = s.target.real.c_str();
    if (s.target.exists) {
        if (::renameat2(AT_FDCWD, tmp, AT_FDCWD, target, RENAME_EXCHANGE) == 0)
            return s.swapped = true;
        // Without the exchange this file cannot be swapped back; it is still replaced whole.
        if (!unsupported(errno)) return false;
    } else if (::renameat2(AT_FDCWD, tmp, AT_FDCWD, target, RENAME_NOREPLACE) == 0) {
        s.tmp.clear();
        return s.created = true;
    } else if (!unsupported(errno)) {
        return false;
    }
    if (::rename(tmp, target) != 0) return false;
    s.tmp.clear();
    s.created = !s.target.exists;
    return true;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    Target x, y;
    try {
        x = resolve(a);
        y = resolve(b);
    } catch (const FileError&) {
        return false;  // a path that cannot be looked at is refused by checkReplaceable
    }
    if (x.exists && y.exists) return x.st.st_dev == y.st.st_dev && x.st.st_ino == y.st.st_ino;
    if (x.exists != y.exists) return false;
    const auto where = [](const Target& t) {
        const std::filesystem::path p(t.real);
        const std::string dir = canonical(folderOf(t.real).c_str());
        return (dir.empty() ? folderOf(t.real) : dir) + "/" + p.filename().string();
    };
    return where(x) == where(y);
}

namespace save_steps {
void StagedDeleter::operator()(Staged* s) const {
    if (!s->tmp.empty()) ::unlink(s->tmp.c_str());  // after a swap it holds the old content
    delete s;
}

StagedFile prepare(const std::string& path) {
    StagedFile s(new Staged{resolve(path), {}, {}, {}});
    check(s->target);
    return s;
}

const std::string& askedPath(const Staged& s) { return s.target.path; }
std::string targetFolder(const Staged& s) { return folderOf(s.target.real); }

bool place(Staged& s, std::string& why) {
    if (putInPlace(s)) return true;
    why = systemErrorText(errno);
    return false;
}

void writeBeside(Staged& s, std::string_view bytes) {
    const std::string folder = folderOf(s.target.real);
    // Unnamed while it is written, where the file system allows it: a run killed midway
    // leaves nothing behind. It is named only when complete.
    if (const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); fd >= 0) {
        fillOrFail(fd, s.target, bytes);
        std::string name;
        const bool named =
            linkUnderTemporaryName("/proc/self/fd/" + std::to_string(fd), folder, name);
        ::close(fd);
        if (named) {
            s.tmp = name;
            return;
        }
        // No /proc to name it through, or linking refused: write it again under a name.
    }
    std::string pattern = folder + "/.~tarvelo-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) failErrno(s.target.path, "一時ファイルを作れません", errno);
    s.tmp = pattern;
    fillOrFail(fd, s.target, bytes);
    if (::close(fd) != 0) failErrno(s.target.path, "書き込みに失敗しました", errno);
}

// A save killed between naming its temporary file and putting it in place leaves the file
// behind; the next save in that folder removes such files once they are a minute old (a
// save still running elsewhere has its own, younger): ours by name, our user's, plain files.
void sweepFolder(const std::string& folder) {
    constexpr time_t kStaleSeconds = 60;
    const time_t now = ::time(nullptr);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isOurTemporaryName(name)) continue;
        struct stat st {};
        const std::string path = it->path().string();
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        ::unlink(path.c_str());  // best effort: one that cannot go stays as it was
    }
}

// Best effort on the way out of a failure that is reported anyway.
void undoPlace(Staged& s) {
    if (s.swapped) {
        ::renameat2(AT_FDCWD, s.tmp.c_str(), AT_FDCWD, s.target.real.c_str(), RENAME_EXCHANGE);
        s.swapped = false;
    } else if (s.created) {
        ::unlink(s.target.real.c_str());
        s.created = false;
    }
}
}  // namespace save_steps

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        throw FileError("ファイル「" + path + "」を読めません: " + why);
    };
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return refuse(systemErrorText(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(systemErrorText(errno));
    if (!S_ISREG(st.st_mode)) return refuse("通常のファイルではありません");
    if (static_cast<std::size_t>(st.st_size) > maxBytes)
        return refuse("大きすぎます (" + std::to_string(maxBytes) + " バイトまで)");
    std::string bytes;
    if (readAll(fd, bytes, maxBytes)) return bytes;
    if (errno == EFBIG)  // it grew while being read
        return refuse("大きすぎます (" + std::to_string(maxBytes) + " バイトまで)");
    return refuse(systemErrorText(errno));
}

void keepAside(const std::string& path, const std::string& copy) {
    std::string tmp;
    if (!linkUnderTemporaryName(path, folderOf(copy), tmp)) {
        tmp = temporaryName(folderOf(copy));
        std::error_code ec;
        std::filesystem::copy_file(path, tmp, ec);
        if (ec) {
            ::unlink(tmp.c_str());
            fail(copy, "「" + path + "」を写せません (" + systemErrorText(ec.value()) + ")");
        }
    }
    if (::rename(tmp.c_str(), copy.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        failErrno(copy, "ファイルを置き換えられません", err);
    }
}

}  // namespace core
