// The date picker window Tkarender1 ("カレンダー"): one month, weeks from Monday, Sundays
// and national holidays in red, the selected day as an era date with its holiday's name
// under it. A click on a day (or an arrow key to another day) picks it and closes; callers
// show the window modally and read the date text from Label1.
#pragma once

#include <vector>

#include "core/days_off.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/clock.h"
#include "core/day_serial.h"

namespace calendar {

class Tkarender1 : public QDialog {
    Q_OBJECT
public:
    // The window opens first on `startDay`: the day the program started, for a window
    // built later than that.
    explicit Tkarender1(QWidget* parent = nullptr, const core::CivilDate& startDay = core::today());

    QPushButton* Button78 = nullptr;  // 閉じる
    QLabel* Label80 = nullptr;        // era date text of the selected day
    QLabel* dayName = nullptr;        // its holiday or closed day's name, under Label80
    QPushButton *Button66 = nullptr, *Button65 = nullptr, *Button67 = nullptr;  // < 今日 >
    QFrame *Panel2 = nullptr, *Panel3 = nullptr, *Panel1 = nullptr;  // weekday colour band
    QCalendarWidget* Calendar1 = nullptr;
    QLabel* Label1 = nullptr;  // the result text callers read

    QString gengou = QStringLiteral("令和");  // the main window's era name

    int pickFlag() const;  // 0 armed, 1 browsing

    void FormShow();
    // The day the next showing starts on (a field's own date, say).
    void startAt(const core::CivilDate& day);
    void Button65Click();
    void Button66Click();
    void Button67Click();
    void Button78Click();
    // A click on a cell of the month area (`date`), or an arrow key to `date`.
    void Calendar1Click(const QDate& date);
    // The site's closed days: red as holidays, named in the era label as holidays are.
    void setClosedDays(std::vector<core::ClosedDays> days);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setPickFlag(int flag);
    void showSelected();
    void colourHolidays(int year, int month);
    void stepMonth(int months);
    std::vector<core::ClosedDays> closed_;
};

}  // namespace calendar
