// The progress line question: one date box opening the calendar, and its answer.
#include "app/progress_line_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "core/date_text.h"
#include "ui/dialogs.h"

namespace app {

// Builds the question and guards its answer. The text in Edit1 is the only state: asOf() parses it
// afresh on each call, and accept() closes the dialog only when that parse gives a date, so asOf()
// has a value right after acceptance.
ProgressLineDialog::ProgressLineDialog(const QString& asOf,
                                       std::function<QString(const QString&)> pickDate,
                                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("進捗線を引く"));
    auto* form = new QFormLayout;
    Edit1 = ui::newDateEdit(asOf, std::move(pickDate), this);
    form->addRow(QStringLiteral("基準日"), Edit1);
    Label1 = ui::newReasonLabel(this);
    auto* buttons = ui::newOkCancelButtons(this, QStringLiteral("引く"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Label1);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

std::optional<core::CivilDate> ProgressLineDialog::asOf() const {
    return core::tryParseDateText(Edit1->text().trimmed().toStdString());
}

void ProgressLineDialog::accept() {
    // A refused text leaves the dialog open, what was typed still in the box. The message quotes
    // the same trimmed text that asOf() parsed.
    if (!asOf()) {
        Label1->setText(QString::fromStdString(
            core::notADate("基準日", Edit1->text().trimmed().toStdString())));
        Label1->show();
        return;
    }
    QDialog::accept();
}

}  // namespace app
