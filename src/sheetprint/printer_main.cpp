// The module's one entry point: the printer of print_pdf.cpp behind a table of functions,
// with the QGuiApplication that printing needs.
#include "sheetprint/printer_module.h"

#include <QGuiApplication>

#include <cstdio>

#include "sheetprint/print_pdf.h"
#include "sheetprint/sheet_painter.h"

namespace {

// Never destroyed: Qt stays up until the process ends (see printer_module.h).
QGuiApplication* application = nullptr;

// Qt's own chatter (a missing runtime folder, font look-ups) is not the program's output.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

void start(const char* argv0) {
    if (application) return;
    qInstallMessageHandler(quietQt);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to both for the application's life.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(argv0), nullptr};
    application = new QGuiApplication(argc, argv);
    sheetprint::installFontSubstitutes();
}

bool printPdf(const engine::Worksheet& sheet, const char* filePath, std::size_t maxPages,
              std::string& pdf, std::string& error) {
    try {
        const QByteArray bytes = sheetprint::printPdf(sheet, filePath, maxPages);
        pdf.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return true;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "印刷できませんでした (printing failed)";
    }
    return false;
}

constexpr sheetprint::PrinterModule kModule{sheetprint::kPrinterModuleVersion, start, printPdf};

}  // namespace

// The entry point, looked up by name (dlsym) by the program that opens the module.
extern "C" __attribute__((visibility("default"))) const sheetprint::PrinterModule*
tarvelo_printer_module();

extern "C" __attribute__((visibility("default"))) const sheetprint::PrinterModule*
tarvelo_printer_module() {
    return &kModule;
}
