// tarvelo-printer: the helper that prints for tarvelo-cli (sheetprint/printer_helper.h):
// reads a workbook from standard input and writes one worksheet's PDF to standard output.
#include <QGuiApplication>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/atomic_file.h"
#include "core/whole_io.h"
#include "core/whole_number.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/printer_helper.h"
#include "sheetprint/printer_process.h"
#include "sheetprint/sheet_painter.h"

namespace {

namespace helper = sheetprint::helper;

// Ends without Qt's teardown (a QGuiApplication destroyed by exit handlers crashes, and
// the teardown would cost more than a chart's whole print); stdout is written by then.
[[noreturn]] void end(int status, const std::string& message = {}) {
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(status);
}

// Qt's own chatter (a missing runtime folder, font look-ups) is not the program's output.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

std::shared_ptr<const std::string> readStandardInput() {
    auto bytes = std::make_shared<std::string>();
    if (!core::readAll(STDIN_FILENO, *bytes, engine::xlsx::kMaxWorkbookFileBytes))
        throw std::runtime_error(errno == EFBIG
                                     ? "ブックが大きすぎます (the workbook is too large)"
                                     : "ブックを受け取れません (cannot read the workbook): " +
                                           core::systemErrorText(errno));
    return bytes;
}

// What stands when the PDF cannot be handed on.
std::string cannotPassOn(int error) {
    return "PDF を渡せません (cannot pass the PDF on): " + core::systemErrorText(error);
}

// The option's value; empty when it is not given.
std::string optionOf(const std::map<std::string, std::string>& options, const char* name) {
    const auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

}  // namespace

int main(int argc, char* argv[]) {
    sheetprint::preparePrinterProcess();
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    const std::string sheetName = optionOf(options, helper::kSheetOption);
    const std::string filePath = optionOf(options, helper::kFileOption);
    const auto pages = core::parseWholeNumber(optionOf(options, helper::kMaxPagesOption));
    if (argc != 9 || options.size() != 4 || sheetName.empty() || !pages || *pages < 1)
        end(helper::kMisused,
            "tarvelo-printer は tarvelo-cli が印刷に使うプログラムです (tarvelo-printer is run "
            "by tarvelo-cli to print)");
    if (optionOf(options, helper::kVersionOption) != std::to_string(helper::kVersion))
        end(helper::kOtherVersion,
            "この印刷プログラムは別のビルドのものです (the printer belongs to another build)");
    // The PDF goes where standard output went; what a library may print there goes to
    // standard error instead, so that it cannot end up inside the PDF.
    const int pdfOut = ::dup(STDOUT_FILENO);
    if (pdfOut < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        end(helper::kRefused, cannotPassOn(errno));
    try {
        const auto book = engine::xlsx::readWorkbook(readStandardInput(), filePath);
        const auto sheet = book->sheet(sheetName);
        if (!sheet) throw std::runtime_error("印刷するシートがありません (no such sheet to print)");
        qInstallMessageHandler(quietQt);
        // Never destroyed: the process ends through end().
        [[maybe_unused]] auto* application = new QGuiApplication(argc, argv);
        sheetprint::installFontSubstitutes();
        const QByteArray pdf =
            sheetprint::printPdf(*sheet, filePath, static_cast<std::size_t>(*pages));
        if (!core::writeAll(
                pdfOut, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size()))))
            throw std::runtime_error(cannotPassOn(errno));
    } catch (const std::exception& e) {
        end(helper::kRefused, e.what());
    }
    end(helper::kPrinted);
}
