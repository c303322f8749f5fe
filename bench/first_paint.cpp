// The main window from the start of the program to the end of its first paint, set up as
// the program sets it up (app/program.h), or (--plain) a one-window Qt program for comparison.
// Prints the in-process time and exits at once; bench/gui_start runs it as whole
// processes, alternated.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/koutei.h"
#include "app/program.h"

namespace {
// Ends the program after the watched window's first paint has been handled.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer& clock) : clock_(clock) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] {
                std::printf("first paint after %.2f ms in-process\n", clock_.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    const QElapsedTimer& clock_;
    bool done_ = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    QApplication application(argc, argv);
    FirstPaint watch(clock);
    if (plain) {
        QLabel window(QStringLiteral("工程表"));
        window.resize(608, 115);
        window.installEventFilter(&watch);
        window.show();
        return application.exec();
    }
    app::setUpProgram(application);
    app::Tkoutei koutei;
    koutei.installEventFilter(&watch);
    koutei.show();
    return application.exec();
}
