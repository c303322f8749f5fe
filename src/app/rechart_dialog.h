// The question 工程表を作り直す asks before a chart is made again at new dates: the new
// chart's first day, division count and colouring, and how many days its bars move.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

#include "bars/rechart.h"
#include "ui/controls.h"

namespace app {

class RechartDialog : public QDialog {
    Q_OBJECT
public:
    // Filled with the old chart's first day (a date text) and division count, and the main
    // window's colouring; a click on 開始日 asks `pickDate` (the calendar) for a date.
    RechartDialog(const QString& firstDay, int divisions, bool holidays, bool saturdays,
                  std::function<QString(const QString&)> pickDate, QWidget* parent);

    ui::ClickableEdit* Edit1 = nullptr;  // "開始日"
    QComboBox* ComboBox1 = nullptr;      // "縦割数": 1..7
    QCheckBox* CheckBox1 = nullptr;      // "日曜日を着色する"
    QCheckBox* CheckBox2 = nullptr;      // "祝日も着色"
    QCheckBox* CheckBox3 = nullptr;      // "土曜も着色"
    QSpinBox* SpinBox1 = nullptr;        // "バーをずらす日数"
    QLineEdit* Edit2 = nullptr;          // "ずらす行": empty for every row, else like 7,9-12
    QLabel* Label1 = nullptr;            // what is wrong with the answers, in red

    // The answers as options. Throws bars::BarError naming the box that is wrong.
    bars::RechartOptions options() const;

    // Closes only on answers that options() takes; otherwise Label1 says why.
    void accept() override;
};

}  // namespace app
