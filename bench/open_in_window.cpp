// A workbook file opened in its window as ファイル > 開く opens it: prints the reading time,
// the time until the window is built and shown, and until its first paint is done; then
// exits. For workbooks of any shape (far cells, many sheets, many merges), whole processes
// under /usr/bin/time -v for the memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>

#include "engine/xlsx/reader.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"

namespace {
// Ends the program once the first paint of the sheet in front has been handled.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] {
                std::printf("first paint after %.1f ms\n",
                            static_cast<double>(clock_.nsecsElapsed()) / 1e6);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    const QElapsedTimer& clock_;
    bool done_ = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: open_in_window FILE.xlsx\n");
        return 2;
    }
    sheetview::installWorkbookWindows();
    QElapsedTimer clock;
    clock.start();
    FirstPaint paint(clock);
    try {
        sheetview::WorkbookWindow* window =
            sheetview::openInNewWindow(QString::fromLocal8Bit(argv[1]));
        std::printf("window shown after %.1f ms\n",
                    static_cast<double>(clock.nsecsElapsed()) / 1e6);
        window->sheetView(window->tabs()->currentIndex())->viewport()->installEventFilter(&paint);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return application.exec();
}
