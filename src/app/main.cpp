// Program start: until the main window lands, an empty window with the program's caption.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvelo  Ver1.00"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
