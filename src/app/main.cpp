// Program start: the main window (its side windows are made when first needed), the files
// named on the command line, then the message loop until the last window closes.
#include <QApplication>

#include "app/koutei.h"
#include "app/program.h"
#include "sheetview/workbook_windows.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::setUpProgram(application);

    app::Tkoutei koutei;
    koutei.show();
    // Files opened from a workbook window, and those named on the command line (a file
    // manager's "open with"), open as the main window's "エクセルファイルを開く" opens them.
    sheetview::setFileOpener([&koutei](const QString& path) { koutei.openWorkbook(path); });
    // The main window comes back from a workbook window's menu, also after it was closed
    // while workbook windows stayed open (the bar panel was out of reach then).
    const auto bringBack = [&koutei] {
        koutei.show();
        koutei.raise();
        koutei.activateWindow();
    };
    sheetview::setMainWindowShower(bringBack);
    // A click that picks another bar, or none, leaves 変更.
    sheetview::setBarPickFollower([&koutei](sheetview::WorkbookWindow* window, int id) {
        koutei.barPickedInWindow(window, id);
    });
    // The bars go to the workbook window in front, however it came there.
    sheetview::setFrontFollower(
        [&koutei](sheetview::WorkbookWindow* window) { koutei.followWindowInFront(window); });
    // A bar double-clicked in a workbook window comes into the bar panel to be changed.
    sheetview::setBarOpener(
        [&koutei, bringBack](sheetview::WorkbookWindow* window, int sheet, int id) {
            bringBack();
            koutei.openRecordedBar(window, sheet, id);
        });
    // 工程表 > 工程表を作り直す in a workbook window makes the chart again at new dates.
    sheetview::setRecharter([&koutei](sheetview::WorkbookWindow* window, int sheet) {
        koutei.rechartSheet(window, sheet);
    });
    sheetview::setProgressDrawer([&koutei](sheetview::WorkbookWindow* window, int sheet) {
        koutei.drawProgressLineOn(window, sheet);
    });
    sheetview::setDatePicker(
        [&koutei](const QString& field) { return koutei.pickDateForQuestion(field); });
    const QStringList files = application.arguments().mid(1);
    for (const QString& file : files) koutei.openWorkbookShowingErrors(file);
    return application.exec();
}
