// Starting the printer helper (sheetprint/printer_helper.h) with CreateProcessW: the
// workbook goes in, the PDF and any message come back through temporary files that the
// helper inherits as its standard handles, so that neither side waits on a full pipe.
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/excerpt.h"
#include "core/utf16.h"
#include "printer.h"
#include "printer_run.h"
#include "sheetprint/printer_helper.h"

namespace cli {

namespace {

namespace helper = sheetprint::helper;

// The Windows error code is read while the message is built, so the text carries the last code the
// calling thread set.
std::runtime_error systemError(const std::string& what) {
    return std::runtime_error(what + " (Windows error " + std::to_string(::GetLastError()) + ")");
}

// A temporary file that the helper inherits, removed when closed.
class TemporaryFile {
public:
    TemporaryFile() {
        // GetTempFileNameW with 0 as its number picks an unused name and creates an empty file
        // under it, which reserves the name until CreateFileW below opens that file again.
        wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
        if (!::GetTempPathW(MAX_PATH + 1, folder) || !::GetTempFileNameW(folder, L"tvp", 0, name))
            throw systemError("印刷の準備ができません (cannot prepare printing)");
        // TRUE makes the handle inheritable. Without it the value placed in STARTUPINFOW would
        // mean nothing inside the helper.
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                nullptr);
        // A constructor that throws runs no destructor, so the CloseHandle below is reached only
        // with a handle that was really opened.
        if (handle_ == INVALID_HANDLE_VALUE)
            throw systemError("印刷の準備ができません (cannot prepare printing)");
    }
    ~TemporaryFile() { ::CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE handle() const { return handle_; }

    void write(std::string_view bytes) const {
        while (!bytes.empty()) {
            DWORD written = 0;
            // WriteFile counts in a DWORD, so the bytes go in pieces of at most 1 GiB: 2.5 GiB
            // takes three calls when each is written in full. A short write resumes after the
            // bytes taken, and a write of nothing counts as a failure because the loop would not
            // advance.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0)
                throw systemError("印刷の準備ができません (cannot prepare printing)");
            bytes.remove_prefix(written);
        }
        // An inherited handle shares its file position with this one. Left at the end, it would
        // show the helper an empty workbook.
        rewind();
    }

    // Everything written to it, by this process or another.
    std::string read() const {
        rewind();
        std::string bytes;
        char buffer[1 << 16];
        // The append is the loop's step, so it runs only after a read that succeeded and was not
        // empty. A file of 100,000 bytes comes as 65,536, then 34,464, then 0, which is the end of
        // the file.
        for (DWORD n = 0;; bytes.append(buffer, n)) {
            if (!::ReadFile(handle_, buffer, sizeof buffer, &n, nullptr))
                throw systemError("印刷の結果を読めません (cannot read what the printer made)");
            if (n == 0) return bytes;
        }
    }

private:
    void rewind() const {
        LARGE_INTEGER start{};
        ::SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN);
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// One argument as CommandLineToArgvW reads it back: quoted, backslashes before a quote
// doubled.
std::wstring quoted(const std::wstring& arg) {
    // Quotes are put round every argument, so one that is empty or holds spaces still arrives as
    // one argument.
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // A run of backslashes is held back until the next character shows what it means. Before
        // an ordinary character it stays as it is; before a quote, n become 2n + 1, the odd one
        // escaping the quote: a\"b is written as "a\\\"b".
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// The exit code of the helper run with the three files as its standard handles.
DWORD run(const std::vector<std::string>& argv, const TemporaryFile& in, const TemporaryFile& out,
          const TemporaryFile& err) {
    // CreateProcessW takes one command line and may write into it, hence a string that is not
    // const.
    std::wstring line;
    for (const std::string& a : argv)
        line += (line.empty() ? L"" : L" ") + quoted(core::toUtf16(a));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = in.handle();
    start.hStdOutput = out.handle();
    start.hStdError = err.handle();
    PROCESS_INFORMATION process{};
    // The program is also named apart from the command line, so Windows does not have to work out
    // from that line which file to start.
    const std::wstring program = core::toUtf16(argv[0]);
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &start, &process))
        throw systemError("印刷プログラムを起動できません (cannot start the printer)");
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    // The wait above has no time limit and comes first because a process still running has no
    // final code to give.
    DWORD status = 0;
    const bool known = ::GetExitCodeProcess(process.hProcess, &status) != 0;
    ::CloseHandle(process.hProcess);
    if (!known) throw systemError("印刷プログラムを待てません (cannot wait for the printer)");
    return status;
}

}  // namespace

std::string printerPath() {
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n == 0)
            throw systemError(
                "印刷プログラムの場所が分かりません (cannot find the program's folder)");
        // A buffer that is too small is filled and its full size returned, so only a smaller n is
        // a whole path. Otherwise the size doubles, from 260 to 520 to 1040, and the call is made
        // again.
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::filesystem::path path = std::filesystem::path(self).parent_path() /
                                       TARVELO_PRINTER_FROM_BIN /
                                       (std::string(helper::kProgram) + ".exe");
    // path_ is kept as UTF-8, the form that core::toUtf16 takes in the constructor below and in
    // run().
    const std::u8string utf8 = path.lexically_normal().u8string();
    return std::string(utf8.begin(), utf8.end());
}

Printer::Printer() : path_(printerPath()) {
    if (::GetFileAttributesW(core::toUtf16(path_).c_str()) == INVALID_FILE_ATTRIBUTES)
        throw systemError("印刷プログラム「" + core::printable(path_) +
                          "」を起動できません (cannot run the printer)");
}

HelperRun runHelper(const std::vector<std::string>& argv, std::string_view input) {
    const TemporaryFile in, out, err;
    in.write(input);
    // run() returns after the helper has ended, so both results are complete when read below. A
    // status of 0xC0000005 (an access violation) leaves exitCode empty and gives "with
    // 3221225477"; a status of 1 becomes exitCode 1.
    const DWORD status = run(argv, in, out, err);
    HelperRun r;
    // An exception's code, not an exit status the helper chose.
    if (status >= 0xC0000000u)
        r.abnormalEnd = "with " + std::to_string(status);
    else
        r.exitCode = static_cast<int>(status);
    r.out = out.read();
    r.err = err.read();
    return r;
}

}  // namespace cli
