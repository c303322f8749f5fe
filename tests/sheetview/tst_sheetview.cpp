// The workbook window: the model over a sheet, what a generated chart looks like on
// screen (pixels that matter), editing with undo, line shapes picked and deleted,
// saving, the unsaved-changes question, the PDF, and windows opening on Visible.
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "automation/automation.h"
#include "automation/builtin/builtin_engine.h"
#include "chart/chart_generator.h"
#include "core/xl_constants.h"
#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"
#include "sheetprint/print_pdf.h"
#include "sheetview/sheet_model.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/modal_driver.h"
#include "support/platform.h"
#include "support/screenshots.h"
#include "ui/dialogs.h"

using namespace sheetview;

namespace {
struct Chart {
    chart::ChartRefs refs;
    std::shared_ptr<engine::Workbook> book;
    std::shared_ptr<engine::Worksheet> sheet;
};

// A one-block chart from a Sunday, with a red line over row 10 from C to H.
Chart makeChart() {
    Chart c;
    chart::ChartInputs in;
    in.workName = "試験";
    in.company = "会社";
    in.start = in.firstDay = "2021/4/4";
    in.divisions = "1";
    chart::generateChart(in, c.refs, {});
    auto ws = c.refs.WorkSheet;
    auto line = ws.Shapes().AddLine(ws.Range("C10").Left, ws.Range("C10").Top, ws.Range("I10").Left,
                                    ws.Range("I10").Top);
    line.Line().ForeColor().RGB = 255;
    line.Line().Weight = 2.25;
    c.book = automation::builtinModel(c.refs.WorkBook);
    c.sheet = automation::builtinModel(ws);
    return c;
}

QColor pixelAt(const QImage& image, QPoint p) { return image.pixelColor(p); }
}  // namespace

class TestSheetView : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase() {
        installWorkbookWindows();
        // Windows open where no earlier run left them.
        ui::setUserSetting("workbookWindow/geometry", QVariant());
    }

    void modelOverASheet() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setColumnWidth(1, 1, 2);
        s->setColumnWidth(2, 2, 11);
        s->merge(engine::parseRangeRef("B3:B5"));
        s->setDate(engine::cellRect(4, 3), 44287);
        s->applyStyle(engine::cellRect(4, 3), [&](engine::CellStyle& st) {
            st.numberFormat = s->styles().numberFormatId("d");
            st.horizontal = engine::HAlign::Center;
        });
        QUndoStack undo;
        SheetView view(s, &undo);
        SheetModel* m = view.sheetModel();
        QCOMPARE(m->index(3, 2).data().toString(), QString("1"));  // shows its day
        QCOMPARE(m->index(3, 2).data(Qt::EditRole).toString(), QString("2021/4/1"));
        QCOMPARE(m->headerData(67, Qt::Horizontal, Qt::DisplayRole).toString(), QString("BP"));
        QCOMPARE(view.columnWidth(0), 21);
        QCOMPARE(view.columnWidth(1), 93);
        QCOMPARE(view.columnWidth(5), 72);
        QCOMPARE(view.rowHeight(0), 18);
        QCOMPARE(view.rowSpan(2, 1), 3);
        QVERIFY(m->rowCount() >= 100 && m->columnCount() >= 26);
    }

    void chartOnScreen() {
        Chart c = makeChart();
        WorkbookWindow w(c.book, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SheetView* v = w.sheetView(0);
        const QImage image = v->viewport()->grab().toImage();
        shot(w, "workbook-window");
        const QPoint origin = v->sheetOrigin().toPoint();
        const sheetprint::SheetGeometry& g = v->geometryCache();
        // C is a Sunday: filled pale yellow from the weekday row down; D is not.
        QCOMPARE(pixelAt(image, g.cellRect(20, 3).center() + origin), QColor(0xFF, 0xFF, 0xCC));
        QCOMPARE(pixelAt(image, g.cellRect(20, 4).center() + origin), QColor(Qt::white));
        // The rule under the weekday row: dark pixels along the top of row 6.
        int dark = 0;
        const QRect row6 = g.areaRect({6, 4, 6, 10}).translated(origin);
        for (int x = row6.left(); x <= row6.right(); ++x)
            if (qGray(image.pixel(x, row6.top())) < 100) ++dark;
        QVERIFY2(dark > row6.width() / 2, qPrintable(QString::number(dark)));
        // The red line at its middle.
        const QPointF mid = (sheetprint::shapePoint(c.sheet->columnLeft(3), c.sheet->rowTop(10)) +
                             sheetprint::shapePoint(c.sheet->columnLeft(9), c.sheet->rowTop(10))) /
                            2;
        const QColor line = pixelAt(image, (mid + v->sheetOrigin()).toPoint());
        QVERIFY2(line.red() > 200 && line.green() < 80 && line.blue() < 80,
                 qPrintable(line.name()));
    }

    // However the view scrolls, each line is drawn where its cells are (the view's own
    // sections, not the sheet origin, place the cells here).
    void linesStayOnTheirCellsWhileScrolling_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("zoom");
        QTest::newRow("rows by the arrow key") << "down" << 100;
        QTest::newRow("pages down") << "pagedown" << 100;
        QTest::newRow("the vertical trough") << "vtrough" << 100;
        QTest::newRow("the horizontal trough") << "htrough" << 100;
        QTest::newRow("both troughs, then back") << "both" << 100;
        QTest::newRow("at 50 %, pages down") << "pagedown" << 50;
        QTest::newRow("at 130 %, both troughs") << "both" << 130;
        QTest::newRow("at 400 %, the horizontal trough") << "htrough" << 400;
    }
    void linesStayOnTheirCellsWhileScrolling() {
        QFETCH(QString, how);
        QFETCH(int, zoom);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setText(engine::CellRect{400, 120, 400, 120}, "x");  // room to scroll
        struct Line {
            int row, left, right;
        };
        // Long lines every nine rows (some always in sight), and short ones far out.
        std::vector<Line> lines{{12, 3, 8}, {25, 64, 69}, {55, 30, 36}, {30, 90, 99}};
        for (int row = 5; row < 220; row += 9) lines.push_back({row, 2, 80});
        for (const Line& l : lines) {
            const auto& shape = s->addLine(s->columnLeft(l.left), s->rowTop(l.row),
                                           s->columnLeft(l.right), s->rowTop(l.row));
            s->updateShape(shape.id, [](engine::LineShape& line) {
                line.rgb = 0xFF0000;
                line.weight = 2.25;
            });
        }
        QUndoStack undo;
        SheetView view(s, &undo);
        view.resize(700, 450);
        view.setZoom(zoom);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        view.setCurrentIndex(view.model()->index(0, 0));
        const auto trough = [&](QScrollBar* bar) {
            // A click past the handle, in the trough: one page on.
            const QPoint at = bar->orientation() == Qt::Vertical
                                  ? QPoint(bar->width() / 2, bar->height() - 30)
                                  : QPoint(bar->width() - 30, bar->height() / 2);
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
        };
        int checked = 0;
        for (int step = 0; step < 6; ++step) {
            if (how == "down")
                for (int i = 0; i < 7; ++i) QTest::keyClick(&view, Qt::Key_Down);
            if (how == "pagedown") QTest::keyClick(&view, Qt::Key_PageDown);
            if (how == "vtrough" || how == "both") trough(view.verticalScrollBar());
            if (how == "htrough" || how == "both") trough(view.horizontalScrollBar());
            if (how == "both" && step >= 3) {
                view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
                view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
            }
            QCoreApplication::processEvents();
            const QImage image = view.viewport()->grab().toImage();
            for (const Line& l : lines) {
                // The middle of the part in sight, away from the arrowhead-free ends.
                const int y = view.rowViewportPosition(l.row - 1);
                const int from = std::max(view.columnViewportPosition(l.left - 1) + 4, 0);
                const int to =
                    std::min(view.columnViewportPosition(l.right - 1) - 4, image.width() - 1);
                const int x = (from + to) / 2;
                if (from > to || y < 5 || y + 5 >= image.height()) continue;
                const int off = std::max(4, zoom * 4 / 100);  // clear of the line's width
                if (y - off < 0) continue;
                const QColor on = image.pixelColor(x, y), above = image.pixelColor(x, y - off);
                QVERIFY2(on.red() > 200 && on.green() < 80,
                         qPrintable(QString("step %1, row %2: %3 at the anchor")
                                        .arg(step)
                                        .arg(l.row)
                                        .arg(on.name())));
                QVERIFY2(!(above.red() > 200 && above.green() < 80),
                         qPrintable(QString("step %1, row %2: red above").arg(step).arg(l.row)));
                ++checked;
            }
        }
        QVERIFY(checked > 0);
    }

    // Frozen rows and columns stay in sight while the rest scrolls: their cells and lines
    // paint where they were, a click picks the cell shown there, the keys keep the current
    // cell out from under them, and a frozen cell is edited where it shows.
    void frozenPanesStayInSight() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setText(engine::CellRect{300, 60, 300, 60}, "x");  // room to scroll
        const auto fill = [&](int row, int col, std::int16_t colour) {
            s->applyStyle(engine::cellRect(row, col),
                          [&](engine::CellStyle& st) { st.fillColor = colour; });
        };
        fill(2, 1, 3);    // A2, the corner: red
        fill(2, 20, 4);   // T2, a frozen row: green
        fill(40, 1, 5);   // A40, a frozen column: blue
        fill(40, 20, 6);  // T40, the part that scrolls: yellow
        const auto& line = s->addLine(s->columnLeft(3), s->rowTop(3), s->columnLeft(30),
                                      s->rowTop(3));  // along row 2's bottom edge
        s->updateShape(line.id, [](engine::LineShape& l) {
            l.rgb = 0xFF0000;
            l.weight = 2.25;
        });
        s->setFrozenPanes({3, 2});
        QUndoStack undo;
        SheetView view(s, &undo);
        view.resize(700, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        view.setCurrentIndex(view.model()->index(3, 2));  // C4
        view.verticalScrollBar()->setValue(30);
        view.horizontalScrollBar()->setValue(12);
        QCoreApplication::processEvents();

        const QSize still(view.columnWidth(0) + view.columnWidth(1),
                          view.rowHeight(0) + view.rowHeight(1) + view.rowHeight(2));
        const QPoint origin = view.viewport()->geometry().topLeft();
        const QImage image = view.grab().toImage();
        const auto middle = [&](int row, int col) {
            return view.visualRect(view.model()->index(row - 1, col - 1)).center();
        };
        const auto colourAt = [&](QPoint viewportPos) {
            return image.pixelColor(viewportPos + origin).name();
        };
        const auto cellAt = [&](QPoint viewportPos) {
            const QModelIndex at = view.indexAt(viewportPos);
            return QString::fromStdString(engine::cellName(at.row() + 1, at.column() + 1));
        };
        // Each cell shows in its part, in its own colour, and is the cell a click there finds.
        const struct {
            int row, col;
            const char* colour;
            Pane pane;
        } cells[] = {{2, 1, "#ff0000", Pane::Corner},
                     {2, 20, "#00ff00", Pane::Rows},
                     {40, 1, "#0000ff", Pane::Columns},
                     {40, 20, "#ffff00", Pane::Scrolled}};
        for (const auto& c : cells) {
            const QPoint at = middle(c.row, c.col);
            const QString name = QString::fromStdString(engine::cellName(c.row, c.col));
            QVERIFY2(view.viewport()->rect().contains(at), qPrintable(name));
            QCOMPARE(colourAt(at), QString(c.colour));
            QCOMPARE(cellAt(at), name);
            QVERIFY(view.paneAt(at) == c.pane);
        }
        QVERIFY(middle(2, 1).y() < still.height() && middle(40, 20).y() > still.height());
        // The line on a frozen row is drawn where the row stays, past the frozen columns.
        const int lineY = view.visualRect(view.model()->index(1, 19)).bottom() + 1;
        QCOMPARE(colourAt({still.width() + 60, lineY}), QString("#ff0000"));
        // What scrolled under the frozen rows is not what a click there finds.
        QCOMPARE(cellAt({still.width() + 5, 5}).left(1), QString("O"));
        QCOMPARE(cellAt({still.width() + 5, 5}).mid(1), QString("1"));

        // Up from the first row in sight below the frozen ones scrolls one row back, so the
        // current cell shows below them, not under them.
        const int firstShown = view.rowAt(still.height() + 1);
        view.setCurrentIndex(view.model()->index(firstShown, 20));
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentIndex().row(), firstShown - 1);
        QVERIFY(view.visualRect(view.currentIndex()).top() >= still.height());
        // Up into the frozen rows leaves the rest where it was.
        view.setCurrentIndex(view.model()->index(3, 20));
        const int scrolled = view.verticalScrollBar()->value();
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.currentIndex().row(), 2);
        QCOMPARE(view.verticalScrollBar()->value(), scrolled);

        // F2 on the frozen corner's B2 edits it there, over the part that scrolls.
        view.setCurrentIndex(view.model()->index(1, 1));
        QTest::keyClick(&view, Qt::Key_F2);
        auto* editor = view.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        const QRect shown(editor->mapTo(&view, QPoint()), editor->size());
        QVERIFY2(QRect(origin, still).intersects(shown), "the editor sits in the corner");
        editor->insert(QStringLiteral("凍結"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(s->displayText(2, 2), std::string("凍結"));

        // The window's freeze: at the current cell, then undone, each one step.
        view.setCurrentIndex(view.model()->index(5, 3));  // D6
        view.toggleFrozenPanes();
        QVERIFY(s->frozenPanes() == (engine::FrozenPanes{}));
        view.toggleFrozenPanes();
        QVERIFY(s->frozenPanes() == (engine::FrozenPanes{5, 3}));
        undo.undo();
        QVERIFY(s->frozenPanes() == (engine::FrozenPanes{}));
        undo.undo();
        QVERIFY(s->frozenPanes() == (engine::FrozenPanes{3, 2}));
    }

    // One zoom for the window: Ctrl+wheel or Ctrl++ on a sheet sets the box, and the box
    // sizes every sheet's columns and rows; 25 and 400 % are the ends.
    void zoomForTheWindow() {
        Chart c = makeChart();
        WorkbookWindow w(c.book, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        SheetView* first = w.sheetView(0);
        const int column = first->columnWidth(1), row = first->rowHeight(0);
        QWheelEvent wheel(QPointF(50, 50), first->viewport()->mapToGlobal(QPointF(50, 50)), {},
                          QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(first->viewport(), &wheel);
        QCOMPARE(w.zoomBox()->value(), 120);
        QCOMPARE(first->columnWidth(1), static_cast<int>(std::lround(column * 1.2)));
        QCOMPARE(w.sheetView(1)->zoom(), 120);
        QTest::keyClick(first, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.zoomBox()->value(), 110);
        w.zoomBox()->setValue(1000);
        QCOMPARE(first->zoom(), 400);
        QCOMPARE(first->rowHeight(0), row * 4);
        w.zoomBox()->setValue(10);
        QCOMPARE(first->zoom(), 25);
    }

    // Printing on a printer's own resolution gives the PDF's pages and words.
    void printerGetsThePdfsPages() {
        if (support::onWindows()) QSKIP("poppler's pdfinfo and pdftotext are Linux programs");
        Chart c = makeChart();
        const QString viaPrinter = dir.filePath("printer.pdf"), viaPdf = dir.filePath("pdf.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(viaPrinter);
        sheetview::printOn(printer, *c.sheet, {});
        sheetprint::exportPdf(*c.sheet, viaPdf);
        const auto run = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const auto pages = [&](const QString& f) {
            return run("pdfinfo", {f})
                .section(QStringLiteral("Pages:"), 1)
                .section(u'\n', 0, 0)
                .trimmed();
        };
        QCOMPARE(pages(viaPrinter), pages(viaPdf));
        // The same characters (how they group into words and lines as extracted follows the
        // device's glyph positions).
        const auto characters = [&](const QString& f) {
            QString text = run("pdftotext", {f, "-"});
            text.remove(QRegularExpression("\\s"));
            std::sort(text.begin(), text.end());
            return text;
        };
        QVERIFY(!characters(viaPdf).isEmpty());
        QCOMPARE(characters(viaPrinter), characters(viaPdf));
    }

    void typingUndoAndDelete() {
        Chart c = makeChart();
        WorkbookWindow w(c.book, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        SheetView* v = w.sheetView(0);
        v->setCurrentIndex(v->model()->index(6, 1));  // B7
        v->setFocus();
        QTest::keyClick(v, 'M');  // a key opens the editor with it
        auto* editor = v->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("ain feed"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the delegate commits on the next turn
        QCOMPARE(QString::fromStdString(c.sheet->value(7, 2).text), QString("Main feed"));
        v->setCurrentIndex(v->model()->index(6, 1));
        QTest::keyClick(v, Qt::Key_Delete);
        QCOMPARE(c.sheet->value(7, 2).kind, engine::ValueKind::Empty);
        w.undoStack()->undo();
        QCOMPARE(QString::fromStdString(c.sheet->value(7, 2).text), QString("Main feed"));
        w.undoStack()->undo();
        QCOMPARE(c.sheet->value(7, 2).kind, engine::ValueKind::Empty);

        // A click on the line picks it; Delete takes it away; undo brings it back.
        const QPointF mid = (sheetprint::shapePoint(c.sheet->columnLeft(3), c.sheet->rowTop(10)) +
                             sheetprint::shapePoint(c.sheet->columnLeft(9), c.sheet->rowTop(10))) /
                            2;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, (mid + v->sheetOrigin()).toPoint());
        QVERIFY(v->selectedShape() != 0);
        QTest::keyClick(v, Qt::Key_Delete);
        QVERIFY(c.sheet->shapes().empty());
        w.undoStack()->undo();
        QCOMPARE(c.sheet->shapes().size(), std::size_t(1));
    }

    // Merges reaching beyond the cells in use, and cells at the sheet's far corner: the
    // view covers them, paints them at the top and at the far end without reading outside
    // its geometry (the sanitizer run checks the reads), and shows a merge whole.
    void farMergesAndCells_data() {
        QTest::addColumn<QString>("merge");  // "" for none
        QTest::addColumn<QString>("cell");   // a cell given a value
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("a title merged over A1:AZ1") << "A1:AZ1"
                                                    << "A1" << 100 << 72;
        QTest::newRow("a merge over the whole sheet")
            << "A1:XFD1048576"
            << "A1" << engine::kMaxRows << engine::kMaxColumns;
        QTest::newRow("a cell at the far corner")
            << ""
            << "XFD1048576" << engine::kMaxRows << engine::kMaxColumns;
    }
    void farMergesAndCells() {
        QFETCH(QString, merge);
        QFETCH(QString, cell);
        QFETCH(int, rows);
        QFETCH(int, columns);
        engine::Workbook wb("Book1", 1);
        wb.sheet(1)->setText(engine::parseRangeRef(cell.toStdString()), "工事名");
        std::shared_ptr<engine::Workbook> read;
        // Read from a file, as such merges come: the engine's own calls refuse a range
        // that large.
        auto parts = engine::xlsx::readPackage(engine::xlsx::packageBytes(wb), "far.xlsx");
        for (auto& part : parts)
            if (part.name == "xl/worksheets/sheet1.xml" && !merge.isEmpty())
                part.content.insert(part.content.find("</sheetData>") + 12,
                                    "<mergeCells count=\"1\"><mergeCell ref=\"" +
                                        merge.toStdString() + "\"/></mergeCells>");
        read = engine::xlsx::readWorkbook(engine::xlsx::zipPackage(parts), "far.xlsx");
        auto s = read->sheet(1);
        s->applyStyle(engine::parseRangeRef(cell.toStdString()), [](engine::CellStyle& st) {
            st.horizontal = engine::HAlign::Center;
            st.borders[engine::kBottom].setLineStyle(xl::kContinuous);
        });
        QUndoStack undo;
        SheetView v(s, &undo);
        v.resize(800, 500);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(v.model()->rowCount(), rows);
        QCOMPARE(v.model()->columnCount(), columns);
        if (!merge.isEmpty()) {
            const auto m = engine::parseRangeRef(merge.toStdString());
            QCOMPARE(v.rowSpan(0, 0), m.rowCount());
            QCOMPARE(v.columnSpan(0, 0), m.columnCount());
            const QRect whole = v.geometryCache().areaRect(m);
            QCOMPARE(whole.right() + 1, v.geometryCache().x(m.right + 1));
            QCOMPARE(whole.bottom() + 1, v.geometryCache().y(m.bottom + 1));
        }
        QVERIFY(!v.viewport()->grab().isNull());
        v.scrollToBottom();
        v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum());
        QVERIFY(!v.viewport()->grab().isNull());
        const engine::CellRect shown = v.visibleCells();
        QCOMPARE(shown.bottom, rows);
        QCOMPARE(shown.right, columns);
    }

    void liveUpdatesAndSelect() {
        Chart c = makeChart();
        WorkbookWindow w(c.book, nullptr);
        w.show();
        c.refs.WorkSheet.Range("B8").Value = "配線";
        QCOMPARE(w.sheetView(0)->sheetModel()->index(7, 1).data().toString(), QString("配線"));
        c.refs.WorkBook.Worksheets(2).Select();
        QCOMPARE(w.tabs()->currentIndex(), 1);
        QCOMPARE(w.tabs()->tabText(0), QString("全体工程表"));
    }

    // A workbook of thousands of sheets: only the sheet in front gets a view; a far tab
    // brought forward gets its own and scrolls into the strip, where a click on the first
    // tab in view brings that one forward.
    void thousandsOfSheets() {
        auto book = std::make_shared<engine::Workbook>("Book1", 3000);
        WorkbookWindow w(book, nullptr);
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.tabs()->count(), 3000);
        QCOMPARE(w.findChildren<SheetView*>().size(), 1);
        w.tabs()->setCurrentIndex(2999);
        QCOMPARE(w.findChildren<SheetView*>().size(), 2);
        QVERIFY(w.sheetView(2999)->isVisible());
        QWidget* strip = w.tabs()->strip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(3, strip->height() / 2));
        const int clicked = w.tabs()->currentIndex();
        QVERIFY2(clicked > 2900 && clicked < 2999, qPrintable(QString::number(clicked)));
        QCOMPARE(w.tabs()->tabText(clicked), QString("Sheet%1").arg(clicked + 1));
        shot(w, "thousands-of-sheets");
    }

    void saveAndPrompt() {
        Chart c = makeChart();
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        QVERIFY(w->isWindowModified());
        {
            ModalDriver cancel(QMessageBox::Cancel);
            QVERIFY(!w->close());
            QCOMPARE(cancel.texts.size(), 1);
        }
        // Ctrl+S with no file name yet asks for one (cancelled here: nothing written).
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        {
            ModalDriver driver;
            QTest::keySequence(w, QKeySequence::Save);
            QCOMPARE(driver.texts, QStringList{"名前を付けて保存"});
            QVERIFY(w->isWindowModified());
        }
        const QString path = dir.filePath("chart.xlsx");
        QVERIFY(w->saveAs(path));
        QVERIFY(!w->isWindowModified());
        QVERIFY(w->windowTitle().startsWith("chart.xlsx"));
        QVERIFY(QFile::exists(path));
        c.refs.WorkSheet.Range("B9").Value = "照明";
        QVERIFY(w->isWindowModified());
        {
            ModalDriver save(QMessageBox::Save);  // saves to its file, then closes
            QVERIFY(w->close());
        }
        QVERIFY(!c.book->isModified());
    }

    void pdfIsOneA3LandscapePage() {
        if (support::onWindows()) QSKIP("poppler's pdfinfo and pdftotext are Linux programs");
        Chart c = makeChart();
        const QString path = dir.filePath("chart.pdf");
        sheetprint::exportPdf(*c.sheet, path);
        QProcess info;
        info.start("pdfinfo", {path});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression("Page size:\\s+1191 x 842 pts \\(A3\\)")),
                 qPrintable(out));
        QProcess fonts;
        fonts.start("pdffonts", {path});
        QVERIFY(fonts.waitForFinished());
        QVERIFY(QString::fromUtf8(fonts.readAllStandardOutput()).contains("IPAPMincho"));
        QVERIFY_THROWS_EXCEPTION(sheetprint::PrintError,
                                 sheetprint::exportPdf(*c.sheet, dir.filePath("missing/x.pdf")));
    }

    // ウィンドウ > メイン画面 brings the program's main window back (it may have been closed
    // while the workbook windows stayed open); without a main window there is no such menu.
    void mainWindowFromTheMenu() {
        Chart c = makeChart();
        const auto menuTexts = [](WorkbookWindow& w) {
            QStringList out;
            for (QAction* a : w.menuBar()->actions()) out << a->text();
            return out;
        };
        {
            WorkbookWindow without(c.book, nullptr);
            QVERIFY(!menuTexts(without).contains("ウィンドウ(&W)"));
        }
        int shown = 0;
        setMainWindowShower([&shown] { ++shown; });
        WorkbookWindow w(c.book, nullptr);
        QVERIFY(menuTexts(w).contains("ウィンドウ(&W)"));
        for (QAction* a : w.findChildren<QAction*>())
            if (a->text() == QStringLiteral("メイン画面(&M)")) a->trigger();
        QCOMPARE(shown, 1);
        setMainWindowShower(nullptr);
    }

    // Zoomed out to 25 % the grid still fills the window, and the cell in front stays.
    void zoomedOutGridFillsTheWindow() {
        Chart c = makeChart();
        QUndoStack undo;
        SheetView v(c.sheet, &undo);
        v.resize(1200, 900);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.setCurrentIndex(v.model()->index(5, 3));
        v.setZoom(25);
        const int rows = v.model()->rowCount(), columns = v.model()->columnCount();
        QVERIFY2(v.rowViewportPosition(rows - 1) + v.rowHeight(rows - 1) >= v.viewport()->height(),
                 qPrintable(QString::number(rows)));
        QVERIFY(v.columnViewportPosition(columns - 1) + v.columnWidth(columns - 1) >=
                v.viewport()->width());
        QCOMPARE(v.currentIndex(), v.model()->index(5, 3));
    }

    // The program is told each time another workbook window comes to the front, once.
    void frontFollowerTold() {
        Chart c = makeChart(), d = makeChart();
        WorkbookWindow a(c.book, nullptr), b(d.book, nullptr);
        std::vector<WorkbookWindow*> told;
        setFrontFollower([&told](WorkbookWindow* w) { told.push_back(w); });
        noteInFront(&a);
        noteInFront(&b);
        noteInFront(&b);
        noteInFront(&a);
        setFrontFollower(nullptr);
        QCOMPARE(told, (std::vector<WorkbookWindow*>{&a, &b, &a}));
    }

    void windowOpensWhenVisible() {
        automation::Application app = automation::CreateObject("Excel.Application");
        automation::Workbook wb = app.Workbooks().Add();
        const auto book = automation::builtinModel(wb);
        QVERIFY(!windowFor(book.get()));
        app.Visible = true;
        WorkbookWindow* w = windowFor(book.get());
        QVERIFY(w && w->isVisible());
        // The window keeps the workbook when every reference is gone.
        wb.clear();
        app.clear();
        QCOMPARE(w->tabs()->count(), 1);
        w->close();
    }

    void firstWindowPlace_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("avoid");
        QTest::addColumn<QRect>("place");
        const QRect laptop(0, 0, 1366, 728);
        QTest::newRow("no main window") << laptop << QRect() << QRect(83, 0, 1200, 728);
        QTest::newRow("above the main window")
            << laptop << QRect(378, 443, 610, 142) << QRect(83, 0, 1200, 443);
        QTest::newRow("below a main window near the top")
            << laptop << QRect(378, 20, 610, 142) << QRect(83, 162, 1200, 566);
        QTest::newRow("no room beside it")
            << QRect(0, 0, 1024, 500) << QRect(200, 200, 610, 142) << QRect(0, 0, 1024, 500);
        QTest::newRow("big screen")
            << QRect(0, 0, 1920, 1040) << QRect(655, 650, 610, 142) << QRect(360, 0, 1200, 650);
    }
    void firstWindowPlace() {
        QFETCH(QRect, available);
        QFETCH(QRect, avoid);
        QFETCH(QRect, place);
        QCOMPARE(sheetview::firstWindowPlace(available, avoid), place);
    }

    // A workbook window opens on the screen and later where the user left the last one.
    void windowPlaceRemembered() {
        ui::setUserSetting("workbookWindow/geometry", QVariant());
        Chart c = makeChart();
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        const QRect available = w->screen()->availableGeometry();
        QVERIFY2(
            available.contains(w->frameGeometry()),
            qPrintable(
                QString("%1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
        w->setGeometry(40, 50, 500, 300);
        c.book->saveAs(dir.filePath("placed.xlsx").toStdString());
        QVERIFY(w->close());
        Chart d = makeChart();
        auto* again = new WorkbookWindow(d.book, nullptr);
        again->show();
        QCOMPARE(again->geometry(), QRect(40, 50, 500, 300));
        d.book->saveAs(dir.filePath("placed2.xlsx").toStdString());
        again->close();
    }

    // The save dialog starts in the folder used last, and the floating main window steps
    // down while the dialog is open.
    void saveDialogFolderAndStayOnTop() {
        QWidget floating;
        ui::keepOnTop(&floating);
        floating.show();
        QVERIFY(floating.windowFlags() & Qt::WindowStaysOnTopHint);
        ui::setUserSetting("files/lastFolder", QVariant());
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(ui::startFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
        ui::rememberFolder(dir.filePath("chart.xlsx"));
        Chart c = makeChart();
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        ModalDriver driver;
        QString startedIn;
        bool onTopMeanwhile = true;
        driver.onDialog = [&](QDialog* d) {
            startedIn = static_cast<QFileDialog*>(d)->directory().absolutePath();
            onTopMeanwhile = floating.windowFlags() & Qt::WindowStaysOnTopHint;
        };
        QVERIFY(!w->saveAs());
        QCOMPARE(startedIn, QDir(dir.path()).absolutePath());
        QVERIFY(!onTopMeanwhile);
        QVERIFY(floating.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(floating.isVisible());
        c.book->saveAs(dir.filePath("dialog.xlsx").toStdString());
        w->close();
    }

    // The open dialog starts where the last file was written or opened; a save that failed
    // leaves that folder as it was; a folder holding a FIFO lists without blocking.
    void dialogFolders() {
        QTemporaryDir other;
        ui::rememberFolder(dir.filePath("chart.xlsx"));
        Chart c = makeChart();
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        {
            ModalDriver driver;
            QString startedIn;
            driver.onDialog = [&](QDialog* d) {
                startedIn = static_cast<QFileDialog*>(d)->directory().absolutePath();
            };
            QVERIFY(ui::askOpenFileName(w, "開く", "*").isEmpty());
            QCOMPARE(startedIn, QDir(dir.path()).absolutePath());
            if (support::onWindows()) QSKIP("a folder the system refuses is a Linux path here");
            // A name chosen in the save dialog where the system refuses the file.
            driver.onDialog = [&](QDialog* d) {
                chooseFile(d, "/proc/tarvelo-cannot-be-here.xlsx");
            };
            QVERIFY(!w->saveAs());
            QCOMPARE(driver.texts.size(), 3);  // open, save, the failure
            QVERIFY2(driver.texts[2].contains("保存できませんでした"), qPrintable(driver.texts[2]));
            QCOMPARE(ui::startFolder(), QDir(dir.path()).absolutePath());
            QVERIFY(w->saveAs(other.filePath("kept.xlsx")));
            QCOMPARE(ui::startFolder(), QDir(other.path()).absolutePath());
            // A PDF written: the status bar says where.
            QVERIFY(w->exportPdf(other.filePath("kept.pdf")));
            QVERIFY2(w->statusBar()->currentMessage().contains(other.filePath("kept.pdf")),
                     qPrintable(w->statusBar()->currentMessage()));
        }
        // A FIFO named like a workbook: listed for half a second, icons and all, never opened.
        const QString fifo = other.filePath("named-pipe.xlsx");
        if (support::onWindows()) QSKIP("Windows has no named pipes in its folders");
        QVERIFY(support::makeFifo(fifo));
        QTimer::singleShot(500, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        QVERIFY(ui::askOpenFileName(w, "開く", "*").isEmpty());
        c.book->saveAs(dir.filePath("dialog2.xlsx").toStdString());
        w->close();
    }

    // ファイル > 開く: a file in a window of its own; the same file again brings its window
    // forward instead of a second one that would overwrite it; a bad file is shown.
    void openFromTheWindow() {
        Chart c = makeChart();
        const QString path = dir.filePath("opened.xlsx");
        c.book->saveAs(path.toStdString());
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        ModalDriver driver;
        driver.onDialog = [&](QDialog* d) { chooseFile(d, path); };
        const auto visibleWindows = [] {
            int n = 0;
            for (QWidget* t : QApplication::topLevelWidgets())
                n += qobject_cast<WorkbookWindow*>(t) && t->isVisible();
            return n;
        };
        const int before = visibleWindows();
        QVERIFY(w->open());
        QCOMPARE(visibleWindows(), before);  // the same file's window, brought forward
        const QString other = dir.filePath("other.xlsx");
        QVERIFY(QFile::copy(path, other));
        sheetview::openFile(other);
        WorkbookWindow* opened = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* ww = qobject_cast<WorkbookWindow*>(t);
                ww && ww->isVisible() && ww->workbook()->name() == "other.xlsx")
                opened = ww;
        QVERIFY(opened);
        QCOMPARE(opened->tabs()->tabText(0), QString("全体工程表"));
        QVERIFY(!opened->isWindowModified());

        const QString bad = dir.filePath("bad.xlsx");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a workbook");
        f.close();
        driver.onDialog = [&](QDialog* d) { chooseFile(d, bad); };
        QVERIFY(!w->open());
        QVERIFY2(driver.texts.last().contains("ブックを開けませんでした"),
                 qPrintable(driver.texts.join("|")));
        QVERIFY2(driver.texts.last().contains("「bad.xlsx」を開けません"),
                 qPrintable(driver.texts.last()));
        opened->close();
        w->close();
    }

    // The window saves and prints by the same rules as the command line: a read-only file
    // or the workbook's own file is refused with the reason, and left as it was.
    void savesRefusedWithReason() {
        Chart c = makeChart();
        auto* w = new WorkbookWindow(c.book, nullptr);
        w->show();
        const QString book = dir.filePath("own.xlsx");
        QVERIFY(w->saveAs(book));
        const QString readOnly = dir.filePath("read-only.pdf");
        QFile f(readOnly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        for (const auto& [target, reason] :
             {std::pair{readOnly, QString("読み取り専用")}, std::pair{book, QString("ブック")}}) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::ReadOnly));
            const QByteArray before = old.readAll();
            old.close();
            ModalDriver driver;
            QVERIFY(!w->exportPdf(target));
            QCOMPARE(driver.texts.size(), 1);
            QVERIFY2(driver.texts[0].contains(reason), qPrintable(driver.texts[0]));
            QFile g(target);
            QVERIFY(g.open(QIODevice::ReadOnly));
            QCOMPARE(g.readAll(), before);
        }
        {
            ModalDriver driver;
            QVERIFY(!w->saveAs(readOnly));
            QVERIFY(driver.texts[0].contains("読み取り専用"));
        }
        w->close();
    }
};

QTEST_MAIN(TestSheetView)
#include "tst_sheetview.moc"
