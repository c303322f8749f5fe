// Opening the printer module with dlopen; it stays loaded, with Qt running, until the
// process ends (Qt does not support being unloaded).
#include "printer.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "automation/builtin/builtin_engine.h"

namespace cli {

namespace {
bool started = false;
}  // namespace

std::string printerModulePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error(
            "印刷モジュールの場所が分かりません (cannot find the program's folder: " +
            error.message() + ")");
    return (self.parent_path() / TARVELO_PRINTER_FROM_BIN / "tarvelo-printer.so")
        .lexically_normal()
        .string();
}

Printer::Printer(const char* argv0) {
    const std::string path = printerModulePath();
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error("印刷モジュールを読み込めません (cannot load the printer): " +
                                 std::string(::dlerror()));
    using Entry = const sheetprint::PrinterModule* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, sheetprint::kPrinterModuleEntry));
    module_ = entry ? entry() : nullptr;
    if (!module_ || module_->version != sheetprint::kPrinterModuleVersion)
        throw std::runtime_error("印刷モジュール「" + path +
                                 "」はこのプログラムのものではありません (the printer module "
                                 "does not belong to this program)");
    module_->start(argv0);
    started = true;
}

std::string Printer::pdf(const automation::Worksheet& sheet, const std::string& filePath,
                         std::size_t maxPages) const {
    const auto model = automation::builtinModel(sheet);
    if (!model)
        throw std::runtime_error(
            "印刷できるのは組み込みエンジンのシートです (not a built-in sheet)");
    std::string pdf, error;
    if (!module_->printPdf(*model, filePath.c_str(), maxPages, pdf, error))
        throw std::runtime_error(error);
    return pdf;
}

bool printerStarted() { return started; }

void endProcess(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace cli
