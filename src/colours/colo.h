// The colour picker window Tcolo ("カラー選択フォーム"). Callers show it modally and
// read the chosen palette number from Label2.
#pragma once

#include <QDialog>
#include <QLabel>

namespace colours {

class Tcolo : public QDialog {
    Q_OBJECT
public:
    explicit Tcolo(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;  // the chosen number, "3" at start
};

}  // namespace colours
