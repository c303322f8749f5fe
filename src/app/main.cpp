// Program start: the main window first, then the three side windows (hidden), the files
// named on the command line, then the message loop until the last window closes.
#include <QApplication>

#include "app/koutei.h"
#include "app/translations.h"
#include "automation/builtin/builtin_engine.h"
#include "calculator/dentakukun.h"
#include "calendar/karender1.h"
#include "colours/colo.h"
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
    calendar::Tkarender1 karender1(&koutei);
    calculator::Tdentakukun dentakukun(&koutei);
    colours::Tcolo colo(&koutei);
    karender1.gengou = koutei.gengou;
    koutei.karender1 = &karender1;
    koutei.dentakukun = &dentakukun;
    koutei.colo = &colo;
    colo.callerSwatches = {koutei.Panel28, koutei.Panel29};

    koutei.show();
    // Files opened from a workbook window, and those named on the command line (a file
    // manager's "open with"), open as the main window's "エクセルファイルを開く" opens them.
    sheetview::setFileOpener([&koutei](const QString& path) { koutei.openWorkbook(path); });
    const QStringList files = application.arguments().mid(1);
    for (const QString& file : files) koutei.openWorkbookShowingErrors(file);
    return application.exec();
}
