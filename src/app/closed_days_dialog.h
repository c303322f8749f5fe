// The site's closed days, edited as a list: a day or a range a line with an optional name
// (12/29-1/3 年末年始 every year, 2027/5/10 近隣行事 once), the customary ones a click away.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "core/days_off.h"

namespace app {

class ClosedDaysDialog : public QDialog {
    Q_OBJECT
public:
    ClosedDaysDialog(const std::vector<core::ClosedDays>& days, QWidget* parent);

    QPlainTextEdit* Memo1 = nullptr;  // the list, a day or range a line
    QPushButton* Button1 = nullptr;   // "年末年始・お盆を加える"
    QLabel* Label1 = nullptr;         // what is wrong with a line, in red

    // The list as typed. Throws core::ClosedDaysError naming the line that is wrong.
    std::vector<core::ClosedDays> days() const;
    // Closes only on a list days() reads; otherwise Label1 says why.
    void accept() override;
};

}  // namespace app
