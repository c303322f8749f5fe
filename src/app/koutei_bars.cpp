// The main window's bar panel: the date steps of the bar dates, the date and column
// modes of both radio pairs, and the line and fill looks.
#include "app/koutei.h"

#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>
#include <optional>

#include "automation/registry.h"
#include "bars/arrowhead_pictures.h"
#include "calculator/dentakukun.h"
#include "chart/block_layout.h"
#include "chart/chart_layout.h"
#include "colours/colo.h"
#include "core/column_name.h"
#include "core/date_text.h"
#include "core/whole_number.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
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
    followTargetWindow();
}

// --- the workbook the bars go to, and its window -------------------------------------

void Tkoutei::followTargetWindow() {
    disconnect(targetClosed_);
    disconnect(targetSheetShown_);
    auto* window = WorkBook.empty() ? nullptr : sheetview::windowFor(WorkBook);
    if (!window) return;
    targetClosed_ = connect(window, &sheetview::WorkbookWindow::closed, this,
                            [this, window] { targetWindowClosed(window); });
    targetSheetShown_ = connect(window, &sheetview::WorkbookWindow::currentSheetChanged, this,
                                &Tkoutei::sheetShownInWindow);
}

void Tkoutei::targetWindowClosed(const sheetview::WorkbookWindow* closing) {
    // The bars follow the workbook window in front, or go nowhere (the write says why).
    WorkSheet.clear();
    WorkBook.clear();
    youto = 1;  // the chart made in this run, if it was the target, is gone with it
    auto* front = sheetview::frontWindow(closing);
    if (front) WorkBook = front->handle();
    listSheets();
    if (front) {
        ListBox1->show();
        Panel22->show();
        Button22->show();
        sheetShownInWindow(front->tabs()->currentIndex() + 1);
    }
    followTargetWindow();
}

void Tkoutei::sheetShownInWindow(int sheet) {
    try {
        WorkSheet = WorkBook.Worksheets(sheet);
    } catch (const std::exception&) {
        return;  // a sheet being added or taken away: the list's own refresh follows
    }
    if (sheet - 1 < ListBox1->count()) ListBox1->setCurrentRow(sheet - 1);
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

void Tkoutei::listSheets() {
    ListBox1->clear();
    if (WorkBook.empty()) return;  // its window was closed: nothing to list
    const int n = static_cast<int>(WorkBook.Worksheets().Count);
    for (int i = 1; i <= n; ++i)
        ListBox1->addItem(QString::fromStdString(WorkBook.Worksheets(i).Name));
}

void Tkoutei::Button22Click() {
    listSheets();
    if (WorkBook.empty()) return;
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

std::optional<chart::ChartLayout> Tkoutei::targetChart() const {
    if (WorkSheet.empty()) return std::nullopt;
    try {
        return chart::detectChartLayout(WorkSheet);
    } catch (const std::exception&) {
        return std::nullopt;  // a sheet that cannot be read as a chart is none
    }
}

int Tkoutei::firstBarRow() const {
    if (WorkSheet.empty()) return bars::kFirstItemRow;  // nothing open yet: a chart to come
    return targetChart() ? bars::kFirstItemRow : 1;
}

void Tkoutei::followChartLayout() {
    // Not a chart: the division count stays as the user set it.
    if (const auto layout = targetChart()) {
        bn = layout->divisions;
        ComboBox96->setCurrentText(QString::number(layout->divisions));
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

void Tkoutei::Button14Click() {
    columnMode() ? stepColumns(bars::columnStartBack) : stepDates(bars::startBack);
}
void Tkoutei::Button15Click() {
    columnMode() ? stepColumns(bars::columnStartForward) : stepDates(bars::startForward);
}
void Tkoutei::Button16Click() {
    columnMode() ? stepColumns(bars::columnEndBack) : stepDates(bars::endBack);
}
void Tkoutei::Button17Click() {
    columnMode() ? stepColumns(bars::columnEndForward) : stepDates(bars::endForward);
}

// --- rows -------------------------------------------------------------------------------

bars::BarRows Tkoutei::rows() const {
    const auto row = [](const QPushButton* caption, const char* what) {
        const std::string text = caption->text().toStdString();
        if (!core::isWholeNumberText(text) || caption->text().toLongLong() < 1)
            throw bars::BarError(std::string(what) + "「" + text +
                                 "」は行番号ではありません (not a row number)");
        return caption->text().toInt();
    };
    return {row(Button10, "開始行"), row(Button11, "終了行")};
}

void Tkoutei::showRows(bars::BarRows r) {
    Button10->setText(QString::number(r.start));
    Button11->setText(QString::number(r.end));
}

void Tkoutei::stepRows(bars::BarRows (*step)(bars::BarRows)) {
    try {
        showRows(step(rows()));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

void Tkoutei::Button3Click() { stepRows(bars::startRowUp); }
void Tkoutei::Button7Click() { stepRows(bars::startRowDown); }
void Tkoutei::Button6Click() { stepRows(bars::endRowUp); }
void Tkoutei::Button18Click() { stepRows(bars::endRowDown); }

QString Tkoutei::resultThroughCalculator() {
    hide();
    calculator::Tdentakukun* window = calculatorWindow();
    window->exec();
    show();
    return window->Label1->text();
}

void Tkoutei::Button10Click() {
    const QString result = resultThroughCalculator();
    try {
        // The end row follows; a caption that is no row does not stop a good result.
        showRows(bars::startRowFromCalculator({0, 0}, result, firstBarRow()));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));  // the caption keeps its row
    }
}

void Tkoutei::Button11Click() {
    const QString result = resultThroughCalculator();
    try {
        Button11->setText(
            QString::number(bars::endRowFromCalculator({0, 0}, result, firstBarRow()).end));
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

// --- the bar's look ---------------------------------------------------------------------

void Tkoutei::Button12Click() {
    const int next = Button12->text().toInt() % 5 + 1;
    Button12->setText(QString::number(next));
    const auto& line = bars::kThicknessPreview[static_cast<std::size_t>(next - 1)];
    Panel6->setGeometry(Panel6->x(), line.top, Panel6->width(), line.height);
}

void Tkoutei::showArrowheads() {
    for (std::size_t i = 0; i < startArrowheads.size(); ++i) {
        startArrowheads[i]->setVisible(static_cast<int>(i) == sy1 - 1);
        endArrowheads[i]->setVisible(static_cast<int>(i) == sy2 - 1);
    }
}

void Tkoutei::startArrowheadClick() {
    sy1 = sy1 % 6 + 1;
    showArrowheads();
}

void Tkoutei::endArrowheadClick() {
    sy2 = sy2 % 6 + 1;
    showArrowheads();
}

void Tkoutei::Button37Click() {
    // Dialogs come above the main window, which leaves its place on top meanwhile.
    ui::UserAttention attention;
    if (Panel16->RadioButton16->isChecked()) {
        colours::Tcolo* window = colourWindow();
        // Closed without a choice, the fill keeps its colour (the picker's number may be
        // another's, left from an earlier choice or its first "3").
        if (window->exec() == QDialog::Accepted) co = window->Label2->text().toInt();
        return;
    }
    const QColor chosen = QColorDialog::getColor(Panel6->palette().color(QPalette::Window), this,
                                                 QStringLiteral("線色"));
    if (chosen.isValid()) showLineColour(chosen);
}

void Tkoutei::showLineColour(const QColor& c) {
    for (QFrame* p : {Panel6, Panel10, Panel29}) ui::setBackground(p, c);
    for (std::size_t i = 0; i < startArrowheads.size(); ++i) {
        startArrowheads[i]->setPixmap(bars::arrowheadPicture(static_cast<int>(i) + 1, true, c));
        endArrowheads[i]->setPixmap(bars::arrowheadPicture(static_cast<int>(i) + 1, false, c));
    }
}

void Tkoutei::labelSide(int side) { Edit4->move(bars::kLabelLeft[side], Edit4->y()); }

// --- column mode ------------------------------------------------------------------------

bool Tkoutei::columnMode() const { return RadioButton4->isChecked(); }

bars::ColumnState Tkoutei::columnState() const {
    return {Label16->text().toInt(), Label17->text().toInt()};
}

void Tkoutei::showColumnState(bars::ColumnState s) {
    Label16->setText(QString::number(s.start));
    Label17->setText(QString::number(s.end));
    Edit5->setText(QString::fromStdString(core::columnName(s.start)));
    Edit6->setText(QString::fromStdString(core::columnName(s.end)));
    Label18->setText(QString::fromStdString(core::columnName(s.end + 1)));
}

void Tkoutei::stepColumns(bars::ColumnState (*step)(bars::ColumnState)) {
    showColumnState(step(columnState()));
}

void Tkoutei::openColumnPicker(bool forStart) {
    pickingStart_ = forStart;
    Panel23->show();
    Panel24->show();
    Panel24->raise();
    enlargeWithSavedPosition();
}

void Tkoutei::Edit5Click() { openColumnPicker(true); }
void Tkoutei::Edit6Click() { openColumnPicker(false); }

void Tkoutei::columnPicked(int n) {
    showColumnState(pickingStart_ ? bars::pickStartColumn(columnState(), n)
                                  : bars::pickEndColumn(columnState(), n));
    Panel23->hide();
    returnToNormalSize();
}

// --- writing a bar ----------------------------------------------------------------------

bars::BarRequest Tkoutei::barRequest() const {
    bars::BarRequest r;
    const bars::BarRows barRows = rows();
    r.startRow = barRows.start;
    r.endRow = barRows.end;
    r.startDate = Edit2->text().toStdString();
    r.endDate = Edit3->text().toStdString();
    r.startColumnName = Edit5->text().trimmed().toUpper().toStdString();
    r.endColumnName = Edit6->text().trimmed().toUpper().toStdString();
    r.startColumn = columnState().start;
    r.endColumn = columnState().end;
    r.style = Panel16->RadioButton16->isChecked() ? bars::BarStyle::Fill : bars::BarStyle::Line;
    const QColor c = Panel6->palette().color(QPalette::Window);
    r.lineRgb = static_cast<std::uint32_t>(c.red() | c.green() << 8 | c.blue() << 16);
    r.fillIndex = co;
    r.thickness = Button12->text().toInt();
    r.startHead = sy1;
    r.endHead = sy2;
    r.label = Edit4->text().toStdString();
    r.side = Edit4->x() == bars::kLabelLeft[0]   ? bars::LabelSide::Left
             : Edit4->x() == bars::kLabelLeft[2] ? bars::LabelSide::Right
                                                 : bars::LabelSide::Centre;
    constexpr bars::LabelHeight kHeights[] = {bars::LabelHeight::Top, bars::LabelHeight::Centre,
                                              bars::LabelHeight::Bottom};
    r.height = kHeights[Panel16->labelHeight()];
    r.divisions = bn;
    return r;
}

void Tkoutei::writeBar(bool byColumns) {
    automation::EditRecord drawn;
    try {
        if (WorkBook.empty() || WorkSheet.empty())
            throw bars::BarError(
                "描く先のブックがありません (閉じられました)。「エクセル変換」で工程表を作るか、"
                "「エクセルファイルを開く」でブックを開いてください");
        if (!byColumns && youto == 0) {
            WorkSheet = WorkBook.Worksheets("全体工程表");
            WorkSheet.Select();
        }
        if (WorkSheet.empty())
            throw bars::BarError(
                "描く先のシートがありません。「エクセル変換」で工程表を作るか、"
                "「エクセルファイルを開く」でブックを開いてください (no current sheet)");
        if (!byColumns) {
            if (ComboBox96->currentText().trimmed().isEmpty()) ComboBox96->setCurrentText("1");
            const std::string divisions = ComboBox96->currentText().toStdString();
            if (!core::isWholeNumberText(divisions))
                throw bars::BarError("縦割数「" + divisions +
                                     "」は整数ではありません (not a whole number)");
            bn = ComboBox96->currentText().toInt();
        }
        bars::BarRequest request = barRequest();
        if (const auto layout = targetChart()) request.chartDivisions = layout->divisions;
        drawn = bars::drawBar(WorkSheet, request, byColumns);
    } catch (const bars::StartNotOnChart& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        // Nothing of a failed bar stays: drawBar put the sheet back as it was.
        showError(QStringLiteral("工程バーを書けませんでした。\n") + QString::fromUtf8(e.what()));
        return;
    }
    const PanelSteps stepped = panelSteps();
    Button13Click();
    // Undoing the bar winds the dates or columns back too, while they still show where
    // this bar moved them; redoing moves them on again.
    sheetview::addUndoStep(
        drawn, QStringLiteral("工程バー"),
        [panel = QPointer<Tkoutei>(this), from = stepped, to = panelSteps()](bool redone) {
            if (!panel) return;
            if (panel->panelSteps() == (redone ? from : to))
                panel->showPanelSteps(redone ? to : from);
        });
}

Tkoutei::PanelSteps Tkoutei::panelSteps() const {
    return {Edit2->text(), Edit3->text(), columnState()};
}

void Tkoutei::showPanelSteps(const PanelSteps& s) {
    Edit2->setText(s.start);
    Edit3->setText(s.end);
    showColumnState(s.columns);
}

void Tkoutei::Button2Click() { writeBar(false); }
void Tkoutei::Button23Click() { writeBar(true); }

void Tkoutei::Button13Click() {
    if (columnMode())
        stepColumns(bars::columnNext);
    else
        stepDates(bars::next);
}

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
    Panel16->RadioButton1->setChecked(true);
    ui::check(RadioButton3);
}

void Tkoutei::switchToColumnMode() {
    showBarMode(true);
    // The names and the numbers the write uses start over together at C.
    showColumnState({chart::kFirstDayColumn, chart::kFirstDayColumn});
    Panel16->RadioButton2->setChecked(true);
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
    ui::setBackground(Panel28, Qt::red);
    showLineColour(Qt::red);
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
