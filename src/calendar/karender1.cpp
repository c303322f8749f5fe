// The calendar window. QCalendarWidget draws the month; its mouse and arrow-key input is
// taken over so that a click picks and closes, empty cells pick the selected day, and
// the weekday header does nothing.
#include "calendar/karender1.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QTextCharFormat>

#include "calendar/era_date.h"
#include "core/clock.h"
#include "core/holidays.h"
#include "ui/controls.h"
#include "ui/screen_place.h"

namespace calendar {

namespace {
// These two convert between the program's dates and Qt's. An impossible date such as 2021/2/30
// becomes an invalid QDate, which startAt relies on to refuse it.
core::CivilDate civil(const QDate& d) { return {d.year(), d.month(), d.day()}; }
QDate qdate(const core::CivilDate& d) { return QDate(d.year, d.month, d.day); }

constexpr int kGridLeft = 20, kGridTop = 150, kGridWidth = 521, kGridHeight = 270;
const QString kClosedEraText = QStringLiteral("        年    月     日");
}  // namespace

Tkarender1::Tkarender1(QWidget* parent, const core::CivilDate& startDay) : QDialog(parent) {
    setObjectName("karender1");
    setWindowTitle(QStringLiteral("カレンダー"));
    setFixedSize(561, 473);

    Button78 = ui::button(this, "Button78", {0, 0, 561, 30}, QStringLiteral("閉じる"));
    Label80 = new QLabel(this);
    Label80->setObjectName("Label80");
    Label80->setGeometry(20, 36, 521, 32);
    Label80->setAlignment(Qt::AlignCenter);
    Label80->setStyleSheet(
        QStringLiteral("color:#008000;font-weight:bold;font-style:italic;font-size:21px;"));
    dayName = new QLabel(this);
    dayName->setObjectName("dayName");
    dayName->setGeometry(20, 68, 521, 20);
    dayName->setAlignment(Qt::AlignCenter);
    dayName->setStyleSheet(QStringLiteral("color:red;font-weight:bold;font-size:14px;"));
    Button66 = ui::button(this, "Button66", {20, 90, 80, 40}, QStringLiteral("<"));
    Button65 = ui::button(this, "Button65", {240, 90, 80, 40}, QStringLiteral("今日"));
    Button67 = ui::button(this, "Button67", {461, 90, 80, 40}, QStringLiteral(">"));

    // Integer division gives 521 / 7 = 74 pixels a column. Panel1 takes what is left after six
    // columns, 521 - 444 = 77, so the band ends flush with the grid.
    const int column = kGridWidth / 7;
    Panel2 = ui::panel(this, "Panel2", {kGridLeft, kGridTop - 15, column * 5, 15}, Qt::black);
    Panel3 =
        ui::panel(this, "Panel3", {kGridLeft + column * 5, kGridTop - 15, column, 15}, Qt::blue);
    Panel1 =
        ui::panel(this, "Panel1",
                  {kGridLeft + column * 6, kGridTop - 15, kGridWidth - column * 6, 15}, Qt::red);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName("Calendar1");
    Calendar1->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    // The locale resets the first day of the week: set it first.
    Calendar1->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setGridVisible(true);
    Calendar1->setStyleSheet(QStringLiteral("QTableView{background:#FFFBF0;}"));
    QTextCharFormat saturday;
    saturday.setForeground(Qt::blue);
    Calendar1->setWeekdayTextFormat(Qt::Saturday, saturday);
    // Connected before the first setSelectedDate, so that a start day in another month already
    // colours its page.
    connect(Calendar1, &QCalendarWidget::currentPageChanged, this, &Tkarender1::colourHolidays);
    // The neighbouring months' days are blank: their cells pick the selected day, as the
    // month's empty cells do, and a grey number there would say otherwise.
    QPalette blank = Calendar1->palette();
    blank.setColor(QPalette::Disabled, QPalette::Text, Qt::transparent);
    Calendar1->findChild<QTableView*>()->setPalette(blank);
    Calendar1->setSelectedDate(qdate(startDay));
    // The signal is silent when the start day lies in the month the calendar already shows, so the
    // first page is coloured here as well.
    colourHolidays(Calendar1->yearShown(), Calendar1->monthShown());
    auto* view = Calendar1->findChild<QTableView*>();
    view->setCursor(Qt::PointingHandCursor);
    // Key presses arrive at the view and mouse events at its viewport, so the filter has to sit on
    // both.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(20, 430, 521, 30);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(
        QStringLiteral("color:#C0C0C0;font-weight:bold;font-style:italic;font-size:16px;"));
    setPickFlag(0);

    connect(Button78, &QPushButton::clicked, this, &Tkarender1::Button78Click);
    connect(Button65, &QPushButton::clicked, this, &Tkarender1::Button65Click);
    connect(Button66, &QPushButton::clicked, this, &Tkarender1::Button66Click);
    connect(Button67, &QPushButton::clicked, this, &Tkarender1::Button67Click);
}

// The flag is kept as a dynamic property of Calendar1, so Calendar1 must exist before either
// accessor runs. An unset property reads as 0.
int Tkarender1::pickFlag() const { return Calendar1->property("tag").toInt(); }
void Tkarender1::startAt(const core::CivilDate& day) {
    // An invalid day leaves the selection as it was. The labels are not touched here; FormShow
    // fills them from the selection at the next showing.
    if (const QDate d = qdate(day); d.isValid()) Calendar1->setSelectedDate(d);
}

void Tkarender1::setPickFlag(int flag) { Calendar1->setProperty("tag", flag); }

void Tkarender1::showSelected() {
    // Reads the calendar's selection, so callers must change the selection first. Label1 is not
    // written here, because its date format depends on how the day was reached.
    const core::CivilDate day = civil(Calendar1->selectedDate());
    Label80->setText(eraDateText(day, gengou));
    // With both flags false, closedName has only the site's closed days to go by; the national
    // holiday's name is added by dayNameText.
    dayName->setText(dayNameText(day, core::DaysOff{false, false, closed_}.closedName(day)));
}

void Tkarender1::setClosedDays(std::vector<core::ClosedDays> days) {
    closed_ = std::move(days);
    // New closed days do not change the page, so no signal comes: the colours and the name label
    // are refreshed by hand.
    colourHolidays(Calendar1->yearShown(), Calendar1->monthShown());
    showSelected();
}

// Red as a Sunday: the holidays of the page shown.
void Tkarender1::colourHolidays(int year, int month) {
    Calendar1->setDateTextFormat(QDate(), QTextCharFormat());  // the last page's go
    QTextCharFormat red;
    red.setForeground(Qt::red);
    const core::DaysOff off{false, false, closed_};
    const QDate first = QDate(year, month, 1);
    // The first of the next month, an end that is not included: for June 2020 the loop runs from
    // 6/1 and stops at 7/1, after colouring 6/30 if needed.
    const QDate last = first.addMonths(1);
    for (QDate d = first; d < last; d = d.addDays(1))
        if (core::isHoliday(civil(d)) || !off.closedName(civil(d)).empty())
            Calendar1->setDateTextFormat(d, red);
}

// Runs FormShow at each showing, which restores the labels that Button78Click blanked and sets the
// flag that a pick left at 0.
void Tkarender1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void Tkarender1::FormShow() {
    // Centred over the main window (hidden or not), and kept on the screen.
    QRect r = frameGeometry();
    if (parentWidget()) r.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(r.topLeft());
    ui::keepOnScreen(this, parentWidget() ? parentWidget() : this);
    showSelected();
    // The unpadded form, as 2020/5/3, marks a day only shown; a pick writes 2020/05/03 instead.
    Label1->setText(shownDateText(civil(Calendar1->selectedDate())));
    setPickFlag(1);
}

void Tkarender1::Button65Click() {
    // Today is read at the click, not at construction, so a window kept past midnight still goes
    // to the right day. The window stays open.
    Calendar1->setSelectedDate(qdate(core::today()));
    showSelected();
    Label1->setText(shownDateText(civil(Calendar1->selectedDate())));
    setPickFlag(1);
}

// Moves the selection itself, and the page follows it. A shortened day does not come back: 5/31
// steps back to 4/30, and forward again to 5/30.
void Tkarender1::stepMonth(int months) {
    // addMonths keeps the day, or takes the last day of a shorter month.
    Calendar1->setSelectedDate(Calendar1->selectedDate().addMonths(months));
    showSelected();
    setPickFlag(1);
}

void Tkarender1::Button66Click() { stepMonth(-1); }
void Tkarender1::Button67Click() { stepMonth(1); }

// Closes without a pick: the dialog result is Rejected, and Label1 and the flag keep their values.
void Tkarender1::Button78Click() {
    Label80->setText(kClosedEraText);
    dayName->clear();
    reject();
}

// The shared end of mouse and arrow-key picks. The selection is set before showSelected reads it,
// and Label1 before accept, since a modal caller reads it once the window closes. The flag stays 0
// until the next showing.
void Tkarender1::Calendar1Click(const QDate& date) {
    setPickFlag(0);
    Calendar1->setSelectedDate(date);
    showSelected();
    Label1->setText(pickedDateText(civil(date)));
    accept();
}

// Returning true swallows the event, so QCalendarWidget does not act on it too; false lets it
// through to the usual handling.
bool Tkarender1::eventFilter(QObject* watched, QEvent* e) {
    auto* view = Calendar1->findChild<QTableView*>();
    if (watched == view && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Left and right move one day, up and down one week, across month ends too: up from 5/1
        // picks 4/24.
        const int step = key == Qt::Key_Left    ? -1
                         : key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up    ? -7
                         : key == Qt::Key_Down  ? 7
                                                : 0;
        // Other keys keep their normal effect.
        if (step == 0) return false;
        Calendar1Click(Calendar1->selectedDate().addDays(step));
        return true;
    }
    if (watched != view->viewport()) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        // Swallowed so that the calendar's own press and drag handling cannot move the selection
        // before the release is judged.
        case QEvent::MouseMove: return true;  // the release decides
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton) return true;
            const QModelIndex cell = view->indexAt(me->position().toPoint());
            // Row 0 holds the day names only because the horizontal header is on; without it the
            // first week would be there.
            if (!cell.isValid() || cell.row() == 0) return true;  // the weekday header
            const int day = cell.data().toInt();
            // A cell gives only a day number, so the year and month come from the selected day.
            const QDate shown = Calendar1->selectedDate();
            // Cells of the first rows with a late day, or of the last rows with an early
            // day, belong to the neighbouring months: empty cells of this month.
            const bool previous = cell.row() <= 2 && day > 20;
            // May 2020 starts on a Friday: row 1 reads 27 to 30, then 1 to 3, and row 6 reads 1 to
            // 7. The 27 counts as previous, the 3 in row 1 is May 3, and the 3 in row 6 counts as
            // next.
            const bool next = cell.row() >= 5 && day < 15;
            if (previous || next || day < 1)
                Calendar1Click(shown);
            else
                Calendar1Click(QDate(shown.year(), shown.month(), day));
            return true;
        }
        // Painting, resizing and the rest must reach the viewport, or the month would not be
        // drawn.
        default: return false;
    }
}

}  // namespace calendar
