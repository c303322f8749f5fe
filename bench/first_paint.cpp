// The main window from the start of the program to the end of its first paint, set up as
// the program sets it up (app/program.h), or (--plain) a one-window Qt program for comparison.
// Prints the in-process time, and for the main window also when the panels it builds after
// its first paint are there; then exits. bench/gui_start runs it as whole processes,
// alternated.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "app/koutei.h"
#include "app/program.h"

namespace {
// Ends the program after the watched window's first paint has been handled.
class FirstPaint : public QObject {
public:
    // `built`, if given, says whether the window's later panels are there.
    explicit FirstPaint(const QElapsedTimer& clock, std::function<bool()> built = {})
        : clock_(clock), built_(std::move(built)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [this] {
                std::printf("first paint after %.2f ms in-process\n",
                            static_cast<double>(clock_.nsecsElapsed()) / 1e6);
                if (!built_) end();
                // Queued after the window's own build of its later panels.
                QTimer::singleShot(0, [this] {
                    if (built_())
                        std::printf("panels built after %.2f ms in-process\n",
                                    static_cast<double>(clock_.nsecsElapsed()) / 1e6);
                    end();
                });
            });
        }
        return QObject::eventFilter(watched, e);
    }

private:
    static void end() {
        std::fflush(stdout);
        std::_Exit(0);
    }
    const QElapsedTimer& clock_;
    std::function<bool()> built_;
    bool done_ = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer clock;
    clock.start();
    const bool plain = argc > 1 && std::strcmp(argv[1], "--plain") == 0;
    QApplication application(argc, argv);
    if (plain) {
        FirstPaint watch(clock);
        QLabel window(QStringLiteral("工程表"));
        window.resize(608, 115);
        window.installEventFilter(&watch);
        window.show();
        return application.exec();
    }
    app::setUpProgram(application);
    app::Tkoutei koutei;
    FirstPaint watch(clock,
                     [&koutei] { return koutei.barPart.built() && koutei.editorPart.built(); });
    koutei.installEventFilter(&watch);
    koutei.show();
    return application.exec();
}
