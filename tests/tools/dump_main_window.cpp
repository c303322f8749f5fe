// A developer's check for layout changes: prints every widget of the main window after
// start-up (geometry, visibility, texts, states, colours, tags) in stacking order, and the
// Tab chain, so that a dump before and after a change can be compared with diff.
// Usage: dump_main_window [--with-settings]: with a settings file that asks for column
// mode, the fill style, the third list, a tab caption, a list item and 後付.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "app/koutei.h"
#include "app/program.h"
#include "app/settings_file.h"

namespace {
// Our own classes stand for the Qt class they build on: a panel made a class of its own
// is still the same frame on the screen.
QString qtClass(const QObject* o) {
    const QMetaObject* m = o->metaObject();
    while (m && !QString::fromLatin1(m->className()).startsWith(u'Q')) m = m->superClass();
    return m ? QString::fromLatin1(m->className()) : QString();
}

void dump(QTextStream& out, const QWidget* w, const QWidget* window, int depth) {
    const QRect g = w->geometry();
    out << QString(depth * 2, u' ') << w->objectName() << " " << qtClass(w) << " " << g.x() << ","
        << g.y() << " " << g.width() << "x" << g.height()
        << (w->isVisibleTo(window) ? " shown" : " hidden") << (w->isEnabled() ? "" : " disabled")
        << " bg=" << w->palette().color(w->backgroundRole()).name()
        << " fg=" << w->palette().color(w->foregroundRole()).name();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        out << " text=" << b->text()
            << (b->isCheckable() ? (b->isChecked() ? " [x]" : " [ ]") : "");
    if (const auto* l = qobject_cast<const QLabel*>(w)) out << " text=" << l->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) out << " text=" << e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) out << " text=" << c->currentText();
    if (const auto* t = qobject_cast<const QTableWidget*>(w)) {
        out << " rows=" << t->rowCount();
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (const auto* item = t->item(r, c); item && !item->text().isEmpty())
                    out << " [" << r << "," << c << "]=" << item->text();
    }
    if (w->property("tag").isValid()) out << " tag=" << w->property("tag").toString();
    if (!w->styleSheet().isEmpty()) out << " style=" << w->styleSheet();
    out << "\n";
    for (const QObject* child : w->children())
        if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
            dump(out, cw, window, depth + 1);
}
}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    app::setUpProgram(qt);
    QTemporaryDir user;
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == "--with-settings") {
        app::StoredSettings s;
        for (int i = 0; i < 3; ++i)
            s.lists.push_back({14, std::vector<QStringList>(14, QStringList{"", "", "", ""})});
        s.lists[0].rows[0] = {"幹線工事", "照明器具", "", "盤"};
        s.drawingMode = 1;
        s.barMode = 1;
        s.floorPlacement = 1;
        s.textPosition = 2;
        s.tabNames = {QStringLiteral("配線"), std::nullopt, std::nullopt};
        s.lastList = 2;
        s.barStyle = 1;
        app::writeSettingsFile(user.filePath("str.ssi"), s);
    }
    app::Tkoutei window(user.path(), user.path());
    window.show();
    // A message at start-up (a settings file that could not be read) would wait for a
    // click: it is printed and closed.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QTextStream(stderr) << "message: " << modal->findChild<QLabel*>()->text() << "\n";
            modal->close();
        }
    });
    closer.start(50);
    // After the first paint the window builds its later panels.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    QTextStream out(stdout);
    dump(out, &window, &window, 0);
    out << "tab chain:";
    const QWidget* w = &window;
    for (int i = 0; i < 500; ++i) {
        w = w->nextInFocusChain();
        if (w == &window) break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window))
            out << " " << w->objectName();
    }
    out << "\n";
    return 0;
}
