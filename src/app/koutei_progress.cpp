// The main window's side of 進捗線を引く in a workbook window: the as-of date asked, the
// progress line drawn on the sheet as one undo step, and the bars behind in the status bar.
#include <QStatusBar>

#include "app/koutei.h"
#include "app/progress_line_dialog.h"
#include "automation/sheet_edit.h"
#include "bars/progress_line.h"
#include "chart/block_layout.h"
#include "core/clock.h"
#include "core/date_text.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "ui/dialogs.h"

namespace app {

void Tkoutei::drawProgressLineOn(sheetview::WorkbookWindow* window, int sheet) {
    // The question opens with today's date filled in. Its date button goes through
    // pickDateForQuestion, which shows the calendar over the still open dialog.
    ProgressLineDialog dialog(
        QString::fromStdString(core::formatDateShort(core::today())),
        [this](const QString& field) { return pickDateForQuestion(field); }, window);
    ui::UserAttention attention;
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        const automation::Worksheet ws = window->handle().Worksheets(sheet);
        // Declared outside the lambda, which fills it by reference, because the late bars are
        // needed after the edit has ended.
        bars::ProgressLineResult drawn;
        const auto edit = automation::editSheet(
            ws, {1, 1, chart::kChartBottomRow + 1, chart::kFrameColumn + 1},
            [&] {
                // asOf() is dereferenced without a test, so this relies on an accepted dialog
                // holding a date.
                drawn =
                    bars::drawProgressLine(ws, core::toDaySerial(*dialog.asOf()), progressLines_);
            },
            automation::Keep::Record);
        // Reached only when the drawing did not throw; a failure goes to the message below and
        // adds no undo step.
        sheetview::addUndoStep(edit, QStringLiteral("進捗線を引く"));
        QStringList late;
        // Each entry carries one decimal, so a bar 3 days behind reads "label (3.0 日)".
        for (const bars::LateBar& l : drawn.late)
            late << QStringLiteral("%1 (%2 日)")
                        .arg(QString::fromStdString(l.label))
                        .arg(l.daysBehind, 0, 'f', 1);
        // No timeout is given, so the text stays until another message replaces or clears it.
        window->statusBar()->showMessage(
            late.isEmpty() ? QStringLiteral("進捗線を引きました。遅れているバーはありません")
                           : QStringLiteral("進捗線を引きました。遅れ %1 本: %2")
                                 .arg(late.size())
                                 .arg(late.join(QStringLiteral("、"))));
    } catch (const std::exception& e) {
        ui::showError(window,
                      QStringLiteral("進捗線を引けませんでした。\n") + QString::fromUtf8(e.what()));
    }
}

}  // namespace app
