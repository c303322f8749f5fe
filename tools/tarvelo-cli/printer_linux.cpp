// Starting the printer helper (sheetprint/printer_helper.h) with posix_spawn: the workbook
// goes in, the PDF and any message come back through files in memory (memfd), so that
// neither side waits on a full pipe.
#include "printer.h"
#include "printer_run.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/atomic_file.h"
#include "core/excerpt.h"
#include "core/whole_io.h"
#include "sheetprint/printer_helper.h"

namespace cli {

namespace {

namespace helper = sheetprint::helper;

std::runtime_error systemError(const std::string& what, int error) {
    return std::runtime_error(what + ": " + core::systemErrorText(error));
}

// A file in memory, closed with the object. Shared with the helper, it is read and
// written from its start.
class MemoryFile {
public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
        if (fd_ < 0) throw systemError("印刷の準備ができません (cannot prepare printing)", errno);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    int fd() const { return fd_; }

    void write(std::string_view bytes) const {
        if (!core::writeAll(fd_, bytes) || ::lseek(fd_, 0, SEEK_SET) != 0)
            throw systemError("印刷の準備ができません (cannot prepare printing)", errno);
    }

    // Everything written to it, by this process or another.
    std::string read() const {
        std::string bytes;
        if (::lseek(fd_, 0, SEEK_SET) != 0 || !core::readAll(fd_, bytes))
            throw systemError("印刷の結果を読めません (cannot read what the printer made)", errno);
        return bytes;
    }

private:
    int fd_;
};

// Starts `argv` with the three files as its standard input, output and error; its status.
int run(const std::vector<std::string>& argv, const MemoryFile& in, const MemoryFile& out,
        const MemoryFile& err) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw systemError("印刷プログラムを起動できません (cannot start the printer)", error);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw systemError("印刷プログラムを待てません (cannot wait for the printer)", errno);
    return status;
}

}  // namespace

std::string printerPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error(
            "印刷プログラムの場所が分かりません (cannot find the program's folder: " +
            error.message() + ")");
    return (self.parent_path() / TARVELO_PRINTER_FROM_BIN / helper::kProgram)
        .lexically_normal()
        .string();
}

Printer::Printer() : path_(printerPath()) {
    if (::access(path_.c_str(), X_OK) != 0)
        throw systemError("印刷プログラム「" + core::printable(path_) +
                              "」を起動できません (cannot run the printer)",
                          errno);
}

HelperRun runHelper(const std::vector<std::string>& argv, std::string_view input) {
    const MemoryFile in("tarvelo-workbook"), out("tarvelo-pdf"), err("tarvelo-message");
    in.write(input);
    const int status = run(argv, in, out, err);
    HelperRun r;
    if (WIFEXITED(status))
        r.exitCode = WEXITSTATUS(status);
    else
        r.abnormalEnd = "on signal " + std::to_string(WTERMSIG(status));
    r.out = out.read();
    r.err = err.read();
    return r;
}

}  // namespace cli
