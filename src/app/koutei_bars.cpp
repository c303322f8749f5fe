// The main window's side of the bar panel (bars/bar_panel.h): the workbook and sheet the
// bars go to, the side windows the panel asks for, and the write of a bar with its undo step.
#include "app/koutei.h"

#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>
#include <optional>

#include "automation/registry.h"
#include "bars/arrowhead_pictures.h"
#include "bars/bar_edits.h"
#include "bars/bar_records.h"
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
    Panel15->ListBox1->clear();
    for (int i = 1; i <= n; ++i) {
        WorkSheet = WorkBook.Worksheets(i);
        Panel15->ListBox1->addItem(QString::fromStdString(WorkSheet.Name));
    }
    WorkSheet = WorkBook.Worksheets(1);
    youto = 1;
    Panel3->hide();
    Panel15->showSheetList(true);
    Panel15->show();
    ui::check(Panel15->RadioButton4);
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
    youto = 1;                // the chart made in this run, if it was the target, is gone with it
    Panel15->setChanging(0);  // a bar loaded from that window is gone with it
    auto* front = sheetview::frontWindow(closing);
    if (front) WorkBook = front->handle();
    listSheets();
    if (front) {
        Panel15->showSheetList(true);
        sheetShownInWindow(front->tabs()->currentIndex() + 1);
    }
    followTargetWindow();
}

void Tkoutei::followWindowInFront(sheetview::WorkbookWindow* window) {
    if (!window || (!WorkBook.empty() && sheetview::windowFor(WorkBook) == window)) return;
    WorkBook = window->handle();
    WorkSheet.clear();
    youto = 1;                // the bars go to that workbook now, as to an opened one
    Panel15->setChanging(0);  // a bar loaded from another window is not changed by surprise
    listSheets();
    Panel15->showSheetList(true);
    sheetShownInWindow(window->tabs()->currentIndex() + 1);
    followTargetWindow();
}

void Tkoutei::barPickedInWindow(sheetview::WorkbookWindow* window, int id) {
    // A click elsewhere (another bar, an empty cell, another window) leaves 変更.
    if (!Panel15->changing()) return;
    const bool same = !WorkBook.empty() && sheetview::windowFor(WorkBook) == window;
    if (!same || id != Panel15->changing()) Panel15->setChanging(0);
}

void Tkoutei::sheetShownInWindow(int sheet) {
    try {
        WorkSheet = WorkBook.Worksheets(sheet);
    } catch (const std::exception&) {
        return;  // a sheet being added or taken away: the list's own refresh follows
    }
    if (sheet - 1 < Panel15->ListBox1->count()) Panel15->ListBox1->setCurrentRow(sheet - 1);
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
    Panel15->ListBox1->clear();
    if (WorkBook.empty()) return;  // its window was closed: nothing to list
    const int n = static_cast<int>(WorkBook.Worksheets().Count);
    for (int i = 1; i <= n; ++i)
        Panel15->ListBox1->addItem(QString::fromStdString(WorkBook.Worksheets(i).Name));
}

void Tkoutei::Button22Click() {
    listSheets();
    if (WorkBook.empty()) return;
    WorkSheet = WorkBook.Worksheets(1);
    Panel15->ListBox1->setCurrentRow(-1);
}

void Tkoutei::ListBox1Click() {
    const QListWidget* list = Panel15->ListBox1;
    if (list->currentRow() < 0) return;
    WorkSheet.clear();
    try {
        WorkSheet = WorkBook.Worksheets(list->currentItem()->text().toStdString());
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

// --- what the bar panel asks for -------------------------------------------------------

QString Tkoutei::resultThroughCalculator() {
    hide();
    calculator::Tdentakukun* window = calculatorWindow();
    window->exec();
    show();
    return window->Label1->text();
}

void Tkoutei::Button10Click() {
    Panel15->startRowFromCalculator(resultThroughCalculator(), firstBarRow());
}

void Tkoutei::Button11Click() {
    Panel15->endRowFromCalculator(resultThroughCalculator(), firstBarRow());
}

void Tkoutei::chooseFillColour() {
    // Dialogs come above the main window, which leaves its place on top meanwhile.
    ui::UserAttention attention;
    colours::Tcolo* window = colourWindow();
    // Closed without a choice, the fill keeps its colour (the picker's number may be
    // another's, left from an earlier choice or its first "3").
    if (window->exec() == QDialog::Accepted) Panel15->co = window->Label2->text().toInt();
}

void Tkoutei::openColumnPicker() {
    Panel23->show();
    Panel23->raise();  // the picker lies on the editor: whole, over the bar panel
    Panel24->show();
    Panel24->raise();
    enlargeWithSavedPosition();
}

// --- writing a bar ----------------------------------------------------------------------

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
        bars::BarRequest request = Panel15->barRequest();
        request.divisions = bn;
        if (const auto layout = targetChart()) request.chartDivisions = layout->divisions;
        if (const int id = Panel15->changing()) {
            // The bar loaded from the window is drawn again from the panel, in its place.
            sheetview::addUndoStep(bars::changeBar(WorkSheet, id, request),
                                   QStringLiteral("工程バーの変更"));
            Panel15->setChanging(0);
            return;
        }
        // Recorded in the workbook, to be known again after a save and a reopen; undoing
        // the bar takes its record back too (bar_records.h).
        bars::BarRecord record;
        drawn = bars::drawRecordedBar(WorkSheet, request, byColumns, automation::Keep::Record,
                                      record, true);
    } catch (const bars::StartNotOnChart& e) {
        showError(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        // Nothing of a failed bar stays: drawBar put the sheet back as it was.
        showError(QStringLiteral("工程バーを書けませんでした。\n") + QString::fromUtf8(e.what()));
        return;
    }
    bars::BarPanel* bar = Panel15;
    const bars::BarPanel::Steps stepped = bar->steps();
    bar->Button13Click();
    // Undoing the bar winds the dates or columns back too, while they still show where
    // this bar moved them; redoing moves them on again.
    sheetview::addUndoStep(
        drawn, QStringLiteral("工程バー"),
        [panel = QPointer<bars::BarPanel>(bar), from = stepped, to = bar->steps()](bool redone) {
            if (!panel) return;
            if (panel->steps() == (redone ? from : to)) panel->showSteps(redone ? to : from);
        });
}

void Tkoutei::openRecordedBar(sheetview::WorkbookWindow* window, int sheet, int id) {
    try {
        WorkBook = window->handle();
        WorkSheet = WorkBook.Worksheets(sheet);
        const bars::BarRecord bar = bars::shownBar(WorkSheet, id);
        listSheets();
        Panel15->ListBox1->setCurrentRow(sheet - 1);
        followTargetWindow();
        followChartLayout();
        if (!bar.byColumns) {
            bn = bar.request.divisions;
            ComboBox96->setCurrentText(QString::number(bn));
        }
        // The settings panel holds the mode and the style; the bar panel follows them.
        ui::check(bar.byColumns ? Panel16->RadioButton2 : Panel16->RadioButton1);
        ui::check(bar.request.style == bars::BarStyle::Fill ? Panel16->RadioButton16
                                                            : Panel16->RadioButton15);
        Panel15->showRequest(bar.request);
        Panel15->setChanging(id, QString::fromStdString(bar.request.label));
        Panel3->hide();
        Panel15->showSheetList(true);
        Panel15->show();
        Panel15->raise();
    } catch (const std::exception& e) {
        showError(QStringLiteral("工程バーを開けませんでした。\n") + QString::fromUtf8(e.what()));
    }
}

}  // namespace app
