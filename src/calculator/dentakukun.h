// The numeric input calculator window Tdentakukun ("数値入力用の電卓"). Callers show it
// modally and read the entry text from Label1.
#pragma once

#include <QDialog>
#include <QLabel>

namespace calculator {

class Tdentakukun : public QDialog {
    Q_OBJECT
public:
    explicit Tdentakukun(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // the entry text callers read
};

}  // namespace calculator
