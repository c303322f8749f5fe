// The closed-day list's dialog: the text form of core/days_off, checked on OK.
#include "app/closed_days_dialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "ui/dialogs.h"

namespace app {

ClosedDaysDialog::ClosedDaysDialog(const std::vector<core::ClosedDays>& days, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("現場の休業日"));
    auto* note =
        new QLabel(QStringLiteral("1 行に日か範囲と名前 (年なしは毎年):\n"
                                  "12/29-1/3 年末年始　　2027/5/10 近隣行事　　2027/8/1-2027/8/3"),
                   this);
    // The list is held only as this text while the dialog is open; days() turns it back into
    // entries.
    Memo1 = new QPlainTextEdit(QString::fromStdString(core::closedDaysText(days)), this);
    Button1 = new QPushButton(QStringLiteral("年末年始・お盆を加える"), this);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Adds below whatever is already typed, with no check for duplicates, so a second click
        // lists the same days again. appendPlainText starts a new line itself; a line break left
        // at the end would show as an empty line, hence trimmed().
        Memo1->appendPlainText(
            QString::fromStdString(core::closedDaysText(core::customaryClosures())).trimmed());
    });
    Label1 = ui::newReasonLabel(this);
    auto* buttons = ui::newOkCancelButtons(this, QStringLiteral("OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Button1, 0, Qt::AlignLeft);
    layout->addWidget(Label1);
    layout->addWidget(buttons);
    resize(420, 320);
}

// Parses afresh on each call, so after an accepted dialog the caller gets the text that accept()
// has already tried.
std::vector<core::ClosedDays> ClosedDaysDialog::days() const {
    return core::parseClosedDays(Memo1->toPlainText().toStdString());
}

void ClosedDaysDialog::accept() {
    // The parsed list is dropped here; the call matters only for whether it throws.
    if (ui::answersRead(Label1, [this] { days(); })) QDialog::accept();
}

}  // namespace app
