// Program start: the main window (its side windows are made when first needed), the files
// named on the command line, then the message loop until the last window closes.
#include <QApplication>

#include "app/koutei.h"
#include "app/translations.h"
#include "automation/builtin/builtin_engine.h"
#include "sheetview/workbook_windows.h"

int main(int argc, char* argv[]) {
    automation::registerBuiltinEngine();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tarvelo"));
    application.setOrganizationName(QStringLiteral("Tarvelo"));
    app::installQtTranslations(QLocale::system());
    // Workbooks made visible open in windows of their own, which outlive the main window:
    // the program ends when the last window closes.
    sheetview::installWorkbookWindows();

    app::Tkoutei koutei;

    koutei.show();
    // Files opened from a workbook window, and those named on the command line (a file
    // manager's "open with"), open as the main window's "エクセルファイルを開く" opens them.
    sheetview::setFileOpener([&koutei](const QString& path) { koutei.openWorkbook(path); });
    const QStringList files = application.arguments().mid(1);
    for (const QString& file : files) koutei.openWorkbookShowingErrors(file);
    return application.exec();
}
