// Edits a generated chart in its workbook window as a user would (types a work item
// name into B7 through the view, deletes one of two lines, freezes the panes at C6 from
// the 表示 menu) and saves it, so that
// check_edited_workbook.py can read back what was saved.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: edit_and_save OUTPUT.xlsx\n");
        return 2;
    }
    automation::registerBuiltinEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sheetprint::installFontSubstitutes();

    chart::ChartInputs in;
    in.start = in.firstDay = "2021/4/1";
    in.divisions = "2";
    chart::ChartRefs refs;
    chart::generateChart(in, refs, {});
    auto ws = refs.WorkSheet;
    for (const char* row : {"10", "12"}) {
        auto line = ws.Shapes().AddLine(
            ws.Range(std::string("C") + row).Left, ws.Range(std::string("C") + row).Top,
            ws.Range(std::string("H") + row).Left, ws.Range(std::string("H") + row).Top);
        line.Line().EndArrowheadStyle = 2;
    }

    sheetview::WorkbookWindow window(automation::builtinModel(refs.WorkBook), nullptr);
    window.show();
    sheetview::SheetView* view = window.sheetView(0);
    view->model()->setData(view->model()->index(6, 1), QStringLiteral("幹線工事"), Qt::EditRole);
    const auto sheet = view->sheet();
    const QPointF onLine =
        view->sheetOrigin() + sheetprint::shapePoint(sheet->columnLeft(5), sheet->rowTop(10));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onLine.toPoint());
    QTest::keyClick(view, Qt::Key_Delete);
    if (sheet->shapes().size() != 1) {
        std::fprintf(stderr, "the line was not deleted\n");
        return 1;
    }
    view->setCurrentIndex(view->model()->index(5, 2));
    window.findChild<QAction*>("freezePanes")->trigger();
    return window.saveAs(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
