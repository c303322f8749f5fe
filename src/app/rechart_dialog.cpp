// The rechart question: its boxes, and their answers read as the options of bars::rechart.
#include "app/rechart_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "bars/bar_writer.h"
#include "core/date_text.h"
#include "ui/dialogs.h"

namespace app {

// Builds the form, prefilled from the old chart, and turns its widgets into a
// bars::RechartOptions. The widgets hold all the state: options() reads them anew on each call and
// throws on the first wrong answer, the date being looked at before the rows. accept() runs the
// same reading as its check, so what it lets through is what options() returns.
RechartDialog::RechartDialog(const QString& firstDay, int divisions, bool holidays, bool saturdays,
                             std::function<QString(const QString&)> pickDate, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("工程表を作り直す"));
    auto* form = new QFormLayout;
    Edit1 = ui::newDateEdit(firstDay, std::move(pickDate), this);
    form->addRow(QStringLiteral("開始日"), Edit1);
    ComboBox1 = new QComboBox(this);
    for (int n = 1; n <= 7; ++n) ComboBox1->addItem(QString::number(n));
    // A count outside 1 to 7 matches no entry, and the box then stays on its first one, 1.
    ComboBox1->setCurrentText(QString::number(divisions));
    form->addRow(QStringLiteral("縦割数"), ComboBox1);
    CheckBox1 = new QCheckBox(QStringLiteral("日曜日を着色する"), this);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("祝日も着色"), this);
    CheckBox2->setChecked(holidays);
    CheckBox3 = new QCheckBox(QStringLiteral("土曜も着色"), this);
    CheckBox3->setChecked(saturdays);
    form->addRow(CheckBox1);
    form->addRow(CheckBox2);
    form->addRow(CheckBox3);
    SpinBox1 = new QSpinBox(this);
    SpinBox1->setRange(-3650, 3650);
    SpinBox1->setSuffix(QStringLiteral(" 日"));
    form->addRow(QStringLiteral("バーをずらす日数"), SpinBox1);
    Edit2 = new QLineEdit(this);
    Edit2->setPlaceholderText(QStringLiteral("すべての行 (例: 7,9-12)"));
    form->addRow(QStringLiteral("ずらす行"), Edit2);
    Label1 = ui::newReasonLabel(this);
    auto* buttons = ui::newOkCancelButtons(this, QStringLiteral("作り直す"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Label1);
    layout->addWidget(buttons);
    setMinimumWidth(380);  // the placeholder of ずらす行 and a date's message on one line
}

bars::RechartOptions RechartDialog::options() const {
    bars::RechartOptions o;
    o.firstDay = Edit1->text().trimmed().toStdString();
    try {
        // Parsed only as a check: the options carry the date as text, and the parsed value is
        // dropped.
        core::parseDateText(o.firstDay);
    } catch (const core::DateTextError& e) {
        throw bars::BarError(std::string("開始日: ") + e.what());
    }
    o.divisions = ComboBox1->currentText().toInt();
    o.sundayColouring = CheckBox1->isChecked();
    o.holidayColouring = CheckBox2->isChecked();
    o.saturdayColouring = CheckBox3->isChecked();
    o.shiftDays = SpinBox1->value();
    // Left empty, the box leaves shiftsRow unset, which stands for every row.
    if (const std::string rows = Edit2->text().trimmed().toStdString(); !rows.empty()) {
        const auto list = bars::parseRowList(rows);
        if (!list)
            throw bars::BarError("ずらす行は 7,9-12 のような行の並びです (rows like 7,9-12)");
        // The predicate owns a copy of the rows because it outlives this call. With 7,9-12 it is
        // true for row 10 and false for row 8.
        o.shiftsRow = [list = *list](int row) { return list.count(row) != 0; };
    }
    return o;
}

void RechartDialog::accept() {
    // Called only for what it throws; the options it builds here are discarded.
    if (ui::answersRead(Label1, [this] { options(); })) QDialog::accept();
}

}  // namespace app
