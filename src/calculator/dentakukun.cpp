// The calculator's keys arrive with its own work; the window and its result exist now.
#include "calculator/dentakukun.h"

namespace calculator {

Tdentakukun::Tdentakukun(QWidget* parent) : QDialog(parent) {
    setObjectName("dentakukun");
    setWindowTitle(QStringLiteral("数値入力用の電卓"));
    setFixedSize(505, 245);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->move(20, 20);
}

}  // namespace calculator
