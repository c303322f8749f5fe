// The main window's bar panel: the date steps of the bar dates, the date and column
// modes of both radio pairs, and the line and fill looks.
#include "app/koutei.h"

#include <QMessageBox>

#include "automation/registry.h"
#include "chart/chart_layout.h"
#include "ui/dialogs.h"

namespace app {

// --- opening a workbook and choosing its sheet ---------------------------------------

void Tkoutei::Button19Click() {
    const QString path =
        ui::askOpenFileName(this, QStringLiteral("エクセルファイルを開く"),
                            QStringLiteral("Excel ブック (*.xlsx);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    openWorkbook(path);
}

void Tkoutei::openWorkbook(const QString& path) {
    FileName = path;
    // Every open starts its own instance; one from before stays as it is.
    Excel = automation::CreateObject("Excel.Application");
    Excel.Visible = true;
    WorkBook = Excel.Workbooks().Open(FileName.toStdString());
    const int n = static_cast<int>(WorkBook.Worksheets().Count);
    ListBox1->clear();
    for (int i = 1; i <= n; ++i) {
        WorkSheet = WorkBook.Worksheets(i);
        ListBox1->addItem(QString::fromStdString(WorkSheet.Name));
    }
    WorkSheet = WorkBook.Worksheets(1);
    youto = 1;
    Panel3->hide();
    ListBox1->show();
    Panel15->show();
    Panel22->show();
    Button22->show();
    ui::check(RadioButton4);
    followChartLayout();
}

void Tkoutei::openWorkbookShowingErrors(const QString& path) {
    try {
        openWorkbook(path);
    } catch (const std::exception& e) {
        // The error's own text, which names the file and the reason; what was reached
        // before it stays.
        showError(QString::fromUtf8(e.what()));
    }
}

void Tkoutei::Button22Click() {
    ListBox1->clear();
    const int n = static_cast<int>(WorkBook.Worksheets().Count);
    for (int i = 1; i <= n; ++i)
        ListBox1->addItem(QString::fromStdString(WorkBook.Worksheets(i).Name));
    WorkSheet = WorkBook.Worksheets(1);
    ListBox1->setCurrentRow(-1);
}

void Tkoutei::ListBox1Click() {
    if (ListBox1->currentRow() < 0) return;
    WorkSheet.clear();
    try {
        WorkSheet = WorkBook.Worksheets(ListBox1->currentItem()->text().toStdString());
        WorkSheet.Select();
    } catch (const std::exception&) {
        // A sheet deleted or retitled since: no message; later writes find no sheet.
        return;
    }
    followChartLayout();
}

void Tkoutei::followChartLayout() {
    try {
        if (const auto layout = chart::detectChartLayout(WorkSheet)) {
            bn = layout->divisions;
            ComboBox96->setCurrentText(QString::number(layout->divisions));
        }
    } catch (const std::exception&) {
        // Not a chart the program can read: the division count stays as the user set it.
    }
}

// --- bar panel date steps (date mode) ---------------------------------------------------

void Tkoutei::stepDates(bars::BarDates (*step)(const bars::BarDates&)) {
    try {
        const bars::BarDates d = step({Edit2->text(), Edit3->text()});
        Edit2->setText(d.start);
        Edit3->setText(d.end);
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));  // the fields stay as they were
    }
}

void Tkoutei::Button14Click() { stepDates(bars::startBack); }
void Tkoutei::Button15Click() { stepDates(bars::startForward); }
void Tkoutei::Button16Click() { stepDates(bars::endBack); }
void Tkoutei::Button17Click() { stepDates(bars::endForward); }

// --- bar panel looks that the settings file restores ---------------------------------

void Tkoutei::showBarMode(bool columnMode) {
    Button2->setVisible(!columnMode);
    Button23->setVisible(columnMode);
    Edit2->setVisible(!columnMode);
    Edit3->setVisible(!columnMode);
    Edit5->setVisible(columnMode);
    Edit6->setVisible(columnMode);
    const auto& places = columnMode ? bars::kColumnModeStepButtons : bars::kDateModeStepButtons;
    QPushButton* const steps[] = {Button14, Button15, Button16, Button17};
    for (std::size_t i = 0; i < places.size(); ++i)
        steps[i]->setGeometry(places[i].left, steps[i]->y(), places[i].width, steps[i]->height());
}

void Tkoutei::switchToDateMode() {
    showBarMode(false);
    RadioButton1->setChecked(true);
    ui::check(RadioButton3);
}

void Tkoutei::switchToColumnMode() {
    showBarMode(true);
    Edit5->setText(QStringLiteral("C"));
    Edit6->setText(QStringLiteral("C"));
    Label18->setText(QStringLiteral("D"));
    RadioButton2->setChecked(true);
    ui::check(RadioButton4);
}

void Tkoutei::RadioButton15Click() {
    for (auto* i : startArrowheads) i->hide();
    for (auto* i : endArrowheads) i->hide();
    startArrowheads[static_cast<std::size_t>(sy1 - 1)]->show();
    endArrowheads[static_cast<std::size_t>(sy2 - 1)]->show();
    Label13->show();
    Label14->show();
    Panel6->show();
    Panel28->hide();
    Panel8->resize(Panel8->width(), 15);
    Panel9->resize(Panel9->width(), 15);
    Panel10->resize(90, Panel10->height());
    for (QFrame* p : {Panel6, Panel10, Panel28, Panel29}) ui::setBackground(p, Qt::red);
}

void Tkoutei::RadioButton16Click() {
    for (auto* i : startArrowheads) i->hide();
    for (auto* i : endArrowheads) i->hide();
    Label13->hide();
    Label14->hide();
    Panel6->hide();
    Panel28->show();
    Panel8->resize(Panel8->width(), 50);
    Panel9->resize(Panel9->width(), 50);
    Panel10->resize(400, Panel10->height());
    for (QFrame* p : {Panel10, Panel28, Panel29}) ui::setBackground(p, QColor(204, 255, 255));
    co = 20;
}

}  // namespace app
