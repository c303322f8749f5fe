// The date picker window Tkarender1 ("カレンダー"). Callers show it modally and read
// the picked date text from Label1.
#pragma once

#include <QDialog>
#include <QLabel>

namespace calendar {

class Tkarender1 : public QDialog {
    Q_OBJECT
public:
    explicit Tkarender1(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;  // the result text callers read
};

}  // namespace calendar
