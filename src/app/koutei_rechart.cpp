// The main window's side of 工程表を作り直す in a workbook window: the question, the new chart
// made from the old one, shown in a window of its own as the bars' target, and a message
// listing what could not be carried over.
#include <QMessageBox>

#include "app/koutei.h"
#include "app/rechart_dialog.h"
#include "calendar/karender1.h"
#include "chart/chart_layout.h"
#include "core/date_text.h"
#include "core/day_serial.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "ui/dialogs.h"

namespace app {

namespace {
// At most this many lines of what was left are shown; the rest are under 詳細.
constexpr int kLeftShown = 15;
}  // namespace

QString Tkoutei::pickDateForQuestion(const QString& field) {
    // The calendar over the question, which stays open.
    calendar::Tkarender1* picker = calendarWindow();
    if (const auto day = core::tryParseDateText(field.trimmed().toStdString()))
        picker->startAt(*day);
    picker->exec();
    return picker->Label1->text();
}

void Tkoutei::rechartSheet(sheetview::WorkbookWindow* window, int sheet) {
    automation::Worksheet old;
    std::optional<chart::ChartLayout> layout;
    try {
        old = window->handle().Worksheets(sheet);
        layout = chart::detectChartLayout(old);
        if (!layout)
            throw bars::BarError(
                "シート「" + old.Name.get() +
                "」は工程表ではありません。工程表のシートを前にして選んでください");
    } catch (const std::exception& e) {
        ui::showError(window, QString::fromUtf8(e.what()));
        return;
    }
    const QString firstDay = QString::fromStdString(
        core::formatDateShort(core::fromDaySerial(static_cast<core::DaySerial>(layout->firstDay))));
    RechartDialog dialog(
        firstDay, layout->divisions, CheckBoxHolidays->isChecked(), CheckBoxSaturdays->isChecked(),
        [this](const QString& field) { return pickDateForQuestion(field); }, window);
    bars::RechartResult result;
    {
        ui::UserAttention attention;
        if (dialog.exec() != QDialog::Accepted) return;
        try {
            // The days off as the main window keeps them, as エクセル変換 colours them.
            bars::RechartOptions options = dialog.options();
            options.closedDays = closedDays_;
            result = bars::rechart(old, options);
        } catch (const std::exception& e) {
            ui::showError(window, QStringLiteral("工程表を作り直せませんでした。\n") +
                                      QString::fromUtf8(e.what()));
            return;
        }
    }
    // The new chart is the bars' target, as a chart made by エクセル変換 is.
    youto = 0;
    Panel15->setChanging(0);
    if (!showNewChart(result.chart)) return;
    ComboBox96->setCurrentText(QString::number(bn));
    listSheets();
    if (result.left.empty()) return;

    QStringList lines;
    for (const std::string& left : result.left)
        lines << ui::japaneseOnly(QString::fromStdString(left));
    ui::UserAttention attention;
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Tarvelo"),
        QStringLiteral("新しい工程表に描き直せなかったものが %1 件あります。").arg(lines.size()),
        QMessageBox::Ok, sheetview::windowFor(WorkBook));
    box.setInformativeText(lines.mid(0, kLeftShown).join(QLatin1Char('\n')));
    if (lines.size() > kLeftShown) box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.exec();
}

}  // namespace app
