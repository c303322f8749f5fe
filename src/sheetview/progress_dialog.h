// The 進捗 box of a recorded bar: how far its work has got and when it really began and
// ended, each date picked through the calendar when the program gives one.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QSpinBox>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bars/bar_writer.h"
#include "ui/controls.h"

namespace sheetview {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `bar`'s progress; a click on a date asks `pickDate` (none: typed only).
    ProgressDialog(const bars::BarRequest& bar, std::function<QString(const QString&)> pickDate,
                   QWidget* parent);

    QSpinBox* SpinEdit1 = nullptr;       // "進捗 (%)"
    ui::ClickableEdit* Edit1 = nullptr;  // "実績の開始日", empty for not begun
    ui::ClickableEdit* Edit2 = nullptr;  // "実績の終了日", empty for not finished
    QLabel* Label1 = nullptr;            // why the answers are refused, in red

    // The progress fields that differ from the bar's, as setProgress takes them (dates in
    // the short form, "" to clear); throws std::invalid_argument saying why they do not
    // read.
    std::vector<std::pair<std::string, std::string>> changedFields() const;
    // Closes only on answers that read; otherwise Label1 says why.
    void accept() override;

private:
    bars::BarRequest bar_;
};

}  // namespace sheetview
