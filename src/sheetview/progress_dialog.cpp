// The 進捗 box: a percent and two dates, read into the fields a bar's progress is set by.
#include "sheetview/progress_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include <stdexcept>

#include "bars/bar_fields.h"
#include "core/date_text.h"
#include "ui/dialogs.h"

namespace sheetview {

namespace {
// A date box's text as a record keeps it: "" or the short form; throws when it is no date.
std::string dateOf(const ui::ClickableEdit* edit, const char* field) {
    // Trimmed first, so a box holding only spaces counts as empty, which is a valid answer and
    // clears the date.
    const std::string text = edit->text().trimmed().toStdString();
    if (text.empty()) return {};
    const auto day = core::tryParseDateText(text);
    if (!day) throw std::invalid_argument(core::notADate(field, text));
    return core::formatDateShort(*day);
}
}  // namespace

ProgressDialog::ProgressDialog(const bars::BarRequest& bar,
                               std::function<QString(const QString&)> pickDate, QWidget* parent)
    : QDialog(parent), bar_(bar) {
    setWindowTitle(QStringLiteral("進捗"));
    auto* form = new QFormLayout;
    SpinEdit1 = new QSpinBox(this);
    // Set before the value: a spin box starts with the range 0 to 99 and would cut a progress of
    // 100 to 99.
    SpinEdit1->setRange(0, 100);
    SpinEdit1->setSingleStep(5);
    SpinEdit1->setSuffix(QStringLiteral(" %"));
    SpinEdit1->setValue(bar.progress);
    form->addRow(QStringLiteral("進捗"), SpinEdit1);
    Edit1 = ui::newDateEdit(QString::fromStdString(bar.actualStart), pickDate, this);
    form->addRow(QStringLiteral("実績の開始日"), Edit1);
    // Edit1 was given a copy of pickDate; only this last use may move it.
    Edit2 = ui::newDateEdit(QString::fromStdString(bar.actualEnd), std::move(pickDate), this);
    form->addRow(QStringLiteral("実績の終了日"), Edit2);
    auto* what = new QLabel(
        QStringLiteral("「%1」の進捗と実績").arg(QString::fromStdString(bar.label)), this);
    auto* hint = new QLabel(
        QStringLiteral("開始日と終了日が両方あると実績の線を引きます。空にすると消します"), this);
    hint->setWordWrap(true);
    Label1 = ui::newReasonLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(Label1);
    layout->addWidget(ui::newOkCancelButtons(this, QStringLiteral("OK")));
    setMinimumWidth(420);
}

std::vector<std::pair<std::string, std::string>> ProgressDialog::changedFields() const {
    // Starts from the bar as it was given, so that the check of the dates sees its other fields
    // unchanged.
    bars::BarRequest given = bar_;
    given.progress = SpinEdit1->value();
    given.actualStart = dateOf(Edit1, "実績の開始日");
    given.actualEnd = dateOf(Edit2, "実績の終了日");
    // Runs after both dates have been read, so text that is no date is reported before a wrong
    // order.
    if (!bars::actualDatesFault(given).empty())
        throw std::invalid_argument("実績の終了日 " + given.actualEnd + " が開始日 " +
                                    given.actualStart + " より前です");
    std::vector<std::pair<std::string, std::string>> out;
    // Compared with the bar as the dialog received it: 40 changed to 60 yields the pair
    // "progress", "60", and nothing changed yields an empty list.
    if (given.progress != bar_.progress)
        out.emplace_back("progress", std::to_string(given.progress));
    // The texts are compared, not the days, so a date the bar holds in another form than the short
    // one counts as changed. A cleared date is passed on as "".
    if (given.actualStart != bar_.actualStart) out.emplace_back("actual-from", given.actualStart);
    if (given.actualEnd != bar_.actualEnd) out.emplace_back("actual-to", given.actualEnd);
    return out;
}

void ProgressDialog::accept() {
    // changedFields is called here only for what it throws; its result is dropped, and a caller
    // that wants the fields asks again after the dialog closes.
    if (ui::answersRead(Label1, [this] { changedFields(); })) QDialog::accept();
}

}  // namespace sheetview
