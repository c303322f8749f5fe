// tarvelo-printer: the helper that prints for tarvelo-cli (sheetprint/printer_helper.h):
// reads a workbook from standard input and writes one worksheet's PDF to standard output.
#include <QGuiApplication>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/whole_number.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "sheetprint/print_pdf.h"
#include "sheetprint/printer_helper.h"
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
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(
                std::string("ブックを受け取れません (cannot read the workbook): ") +
                std::strerror(errno));
        }
        bytes->append(buffer, static_cast<std::size_t>(n));
        if (bytes->size() > engine::xlsx::kMaxWorkbookFileBytes)
            throw std::runtime_error("ブックが大きすぎます (the workbook is too large)");
    }
}

void writeAll(int fd, const QByteArray& pdf) {
    const char* p = pdf.constData();
    auto left = static_cast<std::size_t>(pdf.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("PDF を渡せません (cannot pass the PDF on): ") +
                                     std::strerror(errno));
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The option's value; empty when it is not given.
std::string optionOf(const std::map<std::string, std::string>& options, const char* name) {
    const auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

}  // namespace

int main(int argc, char* argv[]) {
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
        end(helper::kRefused,
            std::string("PDF を渡せません (cannot pass the PDF on): ") + std::strerror(errno));
    try {
        const auto book = engine::xlsx::readWorkbook(readStandardInput(), filePath);
        const auto sheet = book->sheet(sheetName);
        if (!sheet) throw std::runtime_error("印刷するシートがありません (no such sheet to print)");
        qInstallMessageHandler(quietQt);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Never destroyed: the process ends through end().
        [[maybe_unused]] auto* application = new QGuiApplication(argc, argv);
        sheetprint::installFontSubstitutes();
        writeAll(pdfOut, sheetprint::printPdf(*sheet, filePath, static_cast<std::size_t>(*pages)));
    } catch (const std::exception& e) {
        end(helper::kRefused, e.what());
    }
    end(helper::kPrinted);
}
