// Windows steps of the atomic save: check a target, write to a temporary name beside it
// with write-through and a flush, then put it in place with ReplaceFileW (the old
// content kept under another temporary name, so that a later failure can put it back) or,
// for a new file, MoveFileExW. Paths are UTF-8 here and UTF-16 for the system.
#include "core/atomic_file.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>

#include "core/atomic_save_steps.h"
#include "core/utf16.h"

namespace core {

namespace {
// The system's error as the C library's number, so that one table says it in Japanese.
int errnoOf(DWORD error) {
    // Codes that mean the same to a reader share one number: a sharing violation, a lock violation
    // and a mapped file all become EBUSY. A code not listed here comes out as EIO, so its text is
    // only the general one.
    switch (error) {
        case ERROR_ACCESS_DENIED: return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: return EBUSY;
        default: return EIO;
    }
}

// This reads the thread's last error, so it must run before any call that could overwrite that
// value. Callers that still have to close a handle or delete a file take the text first.
std::string lastErrorText() { return systemErrorText(errnoOf(::GetLastError())); }

[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw FileError("ファイル「" + path + "」に書き込めません: " + why);
}

[[noreturn]] void failLastError(const std::string& path, const char* what) {
    fail(path, std::string(what) + " (" + lastErrorText() + ")");
}

std::filesystem::path pathOf(const std::string& s) {
    // Going through UTF-16 avoids the path constructor for narrow strings, which on Windows would
    // read the UTF-8 bytes in the system's code page.
    return std::filesystem::path(core::toUtf16(s));
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path dir = pathOf(path).parent_path();
    // A bare name such as "book.dat" has no parent path, so its folder is "." and its temporary
    // files land in the current folder.
    return dir.empty() ? "." : core::fromUtf16(dir.wstring());
}

// For a target that does not exist yet, `real` equals `path` and `attributes` stays 0, so
// `attributes` means something only when `exists` is true.
struct Target {
    std::string path;  // as given, for messages
    std::string real;  // links followed
    bool exists = false;
    DWORD attributes = 0;
};

// A missing folder counts as missing too. resolve() therefore accepts a path in a folder that does
// not exist, and refusal() reports the folder afterwards.
bool missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

Target resolve(const std::string& path) {
    if (path.empty()) throw FileError("ファイル名が空です");
    Target t{path, path};
    const DWORD attributes = ::GetFileAttributesW(core::toUtf16(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!missing(::GetLastError())) failLastError(path, "ファイルを調べられません");
        return t;
    }
    // Only a reparse point, such as a symbolic link, needs following. A link whose target is gone
    // fails in canonical() and is refused, rather than treated as a new file.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(pathOf(path), ec);
        if (ec) fail(path, "リンク先をたどれません (" + systemErrorText(EIO) + ")");
        t.real = core::fromUtf16(real.wstring());
    }
    // Asked again on the resolved path, because the first answer described the link itself and
    // refusal() must judge the file behind it.
    t.attributes = ::GetFileAttributesW(core::toUtf16(t.real).c_str());
    if (t.attributes == INVALID_FILE_ATTRIBUTES) failLastError(path, "ファイルを調べられません");
    t.exists = true;
    return t;
}

// Returns the first reason found, or an empty string when there is none. The folder is checked for
// existing targets as well, since the temporary file is created there.
std::string refusal(const Target& t) {
    if (t.exists) {
        if (t.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
            return "通常のファイルではありません";
        if (t.attributes & FILE_ATTRIBUTE_READONLY) return "読み取り専用のファイルです";
    }
    const std::string dir = folderOf(t.real);
    const DWORD d = ::GetFileAttributesW(core::toUtf16(dir).c_str());
    if (d == INVALID_FILE_ATTRIBUTES) return "フォルダがありません (" + lastErrorText() + ")";
    if (!(d & FILE_ATTRIBUTE_DIRECTORY)) return "「" + dir + "」はフォルダではありません";
    return {};
}

void check(const Target& t) {
    if (const std::string why = refusal(t); !why.empty()) fail(t.path, why);
}

}  // namespace

// The two names tell the deleter and undoPlace() how far the save has come. `tmp` is set from
// writeBeside() until the file is in place; after that either `backup` is set (an old file was
// replaced) or `created` is true (there was none).
struct save_steps::Staged {
    Target target;
    std::string tmp;       // the new content until it is in place
    std::string backup;    // the old content once it is replaced
    bool created = false;  // the target did not exist and is now the new file
};
using save_steps::Staged;

namespace {

// Shared by temporaryName() and isOurTemporaryName(), so the sweep recognises exactly what is
// created here. The Linux steps use the same prefix, and the two must stay equal for a shared
// folder to be swept from either side.
constexpr std::string_view kPrefix = ".~tarvelo-";

// The name is random but not checked against the folder; createTemporary() finds out whether it is
// free by creating the file.
std::string temporaryName(const std::string& folder) {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = folder + "\\" + std::string(kPrefix);
    // `sizeof kLetters` is 63 because it counts the closing NUL; taking one off gives indexes 0 to
    // 61, so the NUL is never picked.
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// A new file under a fresh temporary name in `folder`, open for writing through to disk.
HANDLE createTemporary(const std::string& folder, std::string& name) {
    // Only a name that is already taken is worth another try, up to 100 times; any other error
    // returns at once with the last error intact for the caller. CREATE_NEW makes the test and the
    // creation one step, and the share mode of 0 keeps others from opening the file while it is
    // written.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        const HANDLE h =
            ::CreateFileW(core::toUtf16(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

bool writeWhole(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit length, so large content goes in pieces of at most 1 GiB: 2.5
        // GiB is written as 1, 1 and 0.5 GiB when each call takes its whole piece.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        // Zero bytes written counts as a failure, since the loop would otherwise never end. A
        // short write is fine: only the part written is dropped from the front.
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    // Empty content skips the loop and still gets here, so an empty file is flushed like the
    // others.
    return ::FlushFileBuffers(h) != 0;
}

bool isOurTemporaryName(std::string_view name) {
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    // The prefix test above guarantees that the name is long enough for this substr(), which would
    // throw on a shorter one. ".~tarvelo-Ab3xYz09" passes; ".~tarvelo-note.txt" also has eight
    // characters left, but the dot rules it out.
    const std::string_view rest = name.substr(kPrefix.size());
    // Eight letters as ours, six as the other system's mkstemp gives (a folder shared).
    return (rest.size() == 6 || rest.size() == 8) &&
           std::all_of(rest.begin(), rest.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

bool putInPlace(Staged& s) {
    const std::wstring target = core::toUtf16(s.target.real), tmp = core::toUtf16(s.tmp);
    if (s.target.exists) {
        // The old content goes to a name of its own; the target keeps its attributes.
        std::string backup = temporaryName(folderOf(s.target.real));
        if (!::ReplaceFileW(target.c_str(), tmp.c_str(), core::toUtf16(backup).c_str(),
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return false;
        // The temporary name no longer exists, as its file is now the target. Clearing it and
        // recording the backup hands the deleter the old content to remove instead.
        s.tmp.clear();
        s.backup = std::move(backup);
        return true;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails if a file has appeared at the target since
    // prepare() looked, so that file is not overwritten.
    if (!::MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) return false;
    s.tmp.clear();
    return s.created = true;
}

// The volume and index of an existing file: one file whatever names lead to it.
bool identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // An access of 0 is enough to ask for the identity and needs no right to read the content.
    // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too, which resolve() does not rule out.
    const HANDLE h = ::CreateFileW(core::toUtf16(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok;
}
}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    Target x, y;
    try {
        x = resolve(a);
        y = resolve(b);
    } catch (const FileError&) {
        return false;
    }
    // An existing file and a missing one cannot be the same. Two existing ones are compared by
    // identity, which also sees through hard links; two missing ones can only be compared by name.
    if (x.exists != y.exists) return false;
    if (x.exists) {
        BY_HANDLE_FILE_INFORMATION i{}, j{};
        return identity(x.real, i) && identity(y.real, j) &&
               i.dwVolumeSerialNumber == j.dwVolumeSerialNumber &&
               i.nFileIndexHigh == j.nFileIndexHigh && i.nFileIndexLow == j.nFileIndexLow;
    }
    // Names on Windows do not tell case apart.
    const auto where = [](const Target& t) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(pathOf(t.real), ec);
        if (ec) p = pathOf(t.real);
        // Normalising makes different spellings meet: in C:\w, both "a/../B.txt" and "b.txt" end
        // up as "c:\w\b.txt" once lower-cased.
        std::wstring w = p.lexically_normal().make_preferred().wstring();
        ::CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
        return w;
    };
    return where(x) == where(y);
}

namespace save_steps {
void StagedDeleter::operator()(Staged* s) const {
    // A name still set here means the file was never put in place, for instance after a failed
    // write or when another target of the same save failed.
    if (!s->tmp.empty()) ::DeleteFileW(core::toUtf16(s->tmp).c_str());
    if (!s->backup.empty()) ::DeleteFileW(core::toUtf16(s->backup).c_str());
    delete s;
}

StagedFile prepare(const std::string& path) {
    // The object is owned before check() can throw, so a refusal frees it; both file names are
    // still empty then, and the deleter touches nothing on disk.
    StagedFile s(new Staged{resolve(path), {}, {}, {}});
    check(s->target);
    return s;
}

const std::string& askedPath(const Staged& s) { return s.target.path; }
std::string targetFolder(const Staged& s) { return folderOf(s.target.real); }

bool place(Staged& s, std::string& why) {
    if (putInPlace(s)) return true;
    why = lastErrorText();
    return false;
}

void writeBeside(Staged& s, std::string_view bytes) {
    const HANDLE h = createTemporary(folderOf(s.target.real), s.tmp);
    if (h == INVALID_HANDLE_VALUE) {
        // createTemporary() leaves its last attempted name behind even on failure. It must be
        // cleared, or the deleter would remove a file this save did not create.
        s.tmp.clear();
        failLastError(s.target.path, "一時ファイルを作れません");
    }
    const bool written = writeWhole(h, bytes);
    // The reason is taken before CloseHandle(), which may change the last error. The handle is
    // closed before throwing because the deleter could not remove a file still open without
    // sharing.
    const std::string why = written ? std::string() : lastErrorText();
    ::CloseHandle(h);
    if (!written) fail(s.target.path, "書き込みに失敗しました (" + why + ")");
}

// A save killed midway leaves its temporary file behind; the next save in that folder
// removes such files once they are a minute old.
void sweepFolder(const std::string& folder) {
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(pathOf(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!isOurTemporaryName(core::fromUtf16(it->path().filename().wstring()))) continue;
        // Separate from `ec`, so that trouble with one entry does not end the walk over the
        // folder.
        std::error_code e;
        if (!it->is_regular_file(e) || now - it->last_write_time(e) < std::chrono::minutes(1))
            continue;
        ::DeleteFileW(it->path().c_str());  // best effort
    }
}

void undoPlace(Staged& s) {
    // The new content is standing at the target, so moving the backup back has to replace it. A
    // target that did not exist before is deleted instead, and one that was never placed has
    // neither mark and is left alone.
    if (!s.backup.empty()) {
        if (::MoveFileExW(core::toUtf16(s.backup).c_str(), core::toUtf16(s.target.real).c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            s.backup.clear();
    } else if (s.created) {
        ::DeleteFileW(core::toUtf16(s.target.real).c_str());
        s.created = false;
    }
}
}  // namespace save_steps

std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
    // It always throws; the declared return type only lets the branches below write `return
    // refuse(...)`.
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        throw FileError("ファイル「" + path + "」を読めません: " + why);
    };
    const std::wstring name = core::toUtf16(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (missing(::GetLastError())) return std::nullopt;
        return refuse(lastErrorText());
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return refuse("通常のファイルではありません");
    const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // The file can vanish between the attribute query and the open, and that still counts as
        // no such file.
        if (missing(::GetLastError())) return std::nullopt;
        return refuse(lastErrorText());
    }
    struct Closer {
        HANDLE h;
        ~Closer() { ::CloseHandle(h); }
    } closer{h};
    // Some names open without being files on a disk, such as a console or a pipe; they are refused
    // before any read could wait on them.
    if (::GetFileType(h) != FILE_TYPE_DISK) return refuse("通常のファイルではありません");
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size)) return refuse(lastErrorText());
    const std::string tooLarge = "大きすぎます (" + std::to_string(maxBytes) + " バイトまで)";
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) return refuse(tooLarge);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) return refuse(lastErrorText());
        // A successful read of zero bytes is the end of the file. An empty file thus gives an
        // empty string, which differs from the nullopt of a missing one.
        if (n == 0) return bytes;
        bytes.append(buffer, n);
        if (bytes.size() > maxBytes) return refuse(tooLarge);  // it grew while being read
    }
}

void keepAside(const std::string& path, const std::string& copy) {
    const std::string tmp = temporaryName(folderOf(copy));
    // A hard link shares its content with `path`, so the kept file stays as it was only if `path`
    // is later replaced, as the save here does, and not rewritten in place. The link or copy is
    // made under a temporary name first, so an older `copy` stays whole until the move.
    if (!::CreateHardLinkW(core::toUtf16(tmp).c_str(), core::toUtf16(path).c_str(), nullptr) &&
        !::CopyFileW(core::toUtf16(path).c_str(), core::toUtf16(tmp).c_str(), TRUE)) {
        const std::string why = lastErrorText();
        ::DeleteFileW(core::toUtf16(tmp).c_str());
        fail(copy, "「" + path + "」を写せません (" + why + ")");
    }
    if (!::MoveFileExW(core::toUtf16(tmp).c_str(), core::toUtf16(copy).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string why = lastErrorText();
        ::DeleteFileW(core::toUtf16(tmp).c_str());
        fail(copy, "ファイルを置き換えられません (" + why + ")");
    }
}

}  // namespace core
