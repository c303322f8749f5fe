// The palette buttons arrive with the picker's own work; the window and its result exist now.
#include "colours/colo.h"

namespace colours {

Tcolo::Tcolo(QWidget* parent) : QDialog(parent) {
    setObjectName("colo");
    setWindowTitle(QStringLiteral("カラー選択フォーム"));
    resize(585, 332);
    Label2 = new QLabel(QStringLiteral("3"), this);
    Label2->setObjectName("Label2");
    Label2->move(100, 8);
}

}  // namespace colours
