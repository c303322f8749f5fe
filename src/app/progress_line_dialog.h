// The question 進捗線を引く asks before the progress line is drawn: the as-of date (基準日),
// today unless changed, picked through the calendar.
#pragma once

#include <QDialog>
#include <QLabel>

#include <functional>
#include <optional>

#include "core/day_serial.h"
#include "ui/controls.h"

namespace app {

class ProgressLineDialog : public QDialog {
    Q_OBJECT
public:
    // A click on 基準日 asks `pickDate` (the calendar) for a date.
    ProgressLineDialog(const QString& asOf, std::function<QString(const QString&)> pickDate,
                       QWidget* parent);

    ui::ClickableEdit* Edit1 = nullptr;  // "基準日"
    QLabel* Label1 = nullptr;            // why the date is refused, in red

    // The as-of date given; nullopt when the box holds no date.
    std::optional<core::CivilDate> asOf() const;
    // Closes only on a date; otherwise Label1 says why.
    void accept() override;
};

}  // namespace app
