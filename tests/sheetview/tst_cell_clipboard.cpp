// The sheet as an editor: ranges to and from the clipboard as tab-separated text (quoted as
// spreadsheet applications quote) and as an HTML table; in the window, copy, cut and paste
// each one undo step, Enter moving down, F2 editing in place.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "automation/builtin/builtin_engine.h"
#include "engine/cell_ref.h"
#include "engine/workbook.h"
#include "sheetview/cell_clipboard.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_window.h"
#include "sheetview/workbook_windows.h"
#include "support/platform.h"
#include "ui/dialogs.h"

using namespace sheetview;

Q_DECLARE_METATYPE(sheetview::CellGrid)

class TestCellClipboard : public QObject {
    Q_OBJECT

    std::shared_ptr<engine::Workbook> book = std::make_shared<engine::Workbook>("Book1", 1);

private slots:
    void initTestCase() {
        installWorkbookWindows();
        ui::setUserSetting("workbookWindow/geometry", QVariant());
    }

    // Text as other applications put it on the clipboard, and what it gives; each grid
    // written back as text reads as itself.
    void tabSeparatedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<CellGrid>("cells");
        QTest::newRow("a range with a line end after it")
            << "配線\t12\n照明\t3.5\n"
            << CellGrid{{"配線", "12"}, {"照明", "3.5"}};
        QTest::newRow("CRLF, empty cells kept") << "a\t\tc\r\n\tb\t\r\n"
                                                << CellGrid{{"a", "", "c"}, {"", "b", ""}};
        QTest::newRow("quoted tab, line end and quote")
            << "\"x\ty\"\t\"two\nlines\"\t\"say \"\"hi\"\"\"\n"
            << CellGrid{{"x\ty", "two\nlines", "say \"hi\""}};
        QTest::newRow("one cell without a line end") << "幹線" << CellGrid{{"幹線"}};
        QTest::newRow("a quote inside a field stays") << "5\"\tA\n" << CellGrid{{"5\"", "A"}};
    }
    void tabSeparatedText() {
        QFETCH(QString, text);
        QFETCH(CellGrid, cells);
        QCOMPARE(parseTsv(text), cells);
        QCOMPARE(parseTsv(tsvOf(cells)), cells);
    }

    // An HTML table (what a browser or a word processor gives) reads cell by cell; ours
    // reads back as written.
    void htmlTable() {
        const QString html = QStringLiteral(
            "<html><body><p>前置き</p><table><tr><td>幹線</td><td><b>12</b></td></tr>"
            "<tr><td>a &amp; b</td><td></td></tr></table></body></html>");
        QCOMPARE(parseHtmlTable(html), (CellGrid{{"幹線", "12"}, {"a & b", ""}}));
        const CellGrid cells{{"<x>", "1\n2"}, {"", "末"}};
        QCOMPARE(parseHtmlTable(htmlOf(cells)), cells);
        QVERIFY(parseHtmlTable("<p>no table</p>").empty());
        QMimeData only;
        only.setHtml(htmlOf(cells));
        QCOMPARE(gridOf(only), cells);
    }

    // A pasted table loads nothing it names (style sheets, pictures, from a file or a
    // FIFO that would never answer); a picture is nothing in its cell; spans stop at a
    // sheet's reach.
    void htmlTableLoadsNothing() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.css");
        const bool haveFifo = support::makeFifo(fifo);
        const QString html =
            QStringLiteral("<html><head><style>@import url(file:///dev/zero);</style>") +
            (haveFifo ? QStringLiteral("<link rel=stylesheet href=\"file://%1\">").arg(fifo)
                      : QString()) +
            QStringLiteral(
                "</head><body><table><tr><td>幹<img src=\"file:///dev/zero\">線</td>"
                "<td>12</td></tr></table></body></html>");
        QCOMPARE(parseHtmlTable(html), (CellGrid{{"幹線", "12"}}));
        const CellGrid wide = parseHtmlTable(
            QStringLiteral("<table><tr><td colspan=\"1000000\">x</td></tr></table>"));
        QCOMPARE(wide.size(), std::size_t(1));
        QVERIFY(wide[0].size() <= std::size_t(kMaxPastedSpan));
        QCOMPARE(wide[0][0], QString("x"));
    }

    // A paste is read only as far as the sheet reaches from where it goes, and one larger
    // than an edit may change is refused as soon as it is seen to be.
    void pastesWithinTheirRoom_data() {
        QTest::addColumn<QString>("html");  // the table as HTML, else the TSV text
        QTest::addColumn<QString>("tsv");
        QTest::addColumn<int>("roomRows");
        QTest::addColumn<int>("roomColumns");
        QTest::addColumn<int>("rows");  // -1: refused
        QTest::addColumn<int>("columns");
        const QString row1000 = QString("x\t").repeated(999) + "x\n";
        QTest::newRow("1.1 M rows") << "" << QString("x\n").repeated(1'100'000) << xl::kSheetRows
                                    << xl::kSheetColumns << -1 << 0;
        QTest::newRow("1.1 M rows near the sheet's end")
            << "" << QString("x\n").repeated(1'100'000) << 576 << xl::kSheetColumns << 576 << 1;
        QTest::newRow("1000 x 1001")
            << "" << row1000.repeated(1001) << xl::kSheetRows << xl::kSheetColumns << -1 << 0;
        QTest::newRow("1000 x 1000, in room")
            << "" << row1000.repeated(1000) << xl::kSheetRows << xl::kSheetColumns << 1000 << 1000;
        QTest::newRow("a row past the last column")
            << "" << QString("y\t").repeated(20'000) << 10 << 300 << 1 << 300;
        QTest::newRow("a million and one HTML cells")
            << QString("<table><tr>") + QString("<td>").repeated(1'000'001) + "</tr></table>"
            << "" << xl::kSheetRows << xl::kSheetColumns << -1 << 0;
        QTest::newRow("200 rows of wide spans")
            << QString("<table>") +
                   QString("<tr><td colspan=\"100000\">z</td></tr>").repeated(200) + "</table>"
            << "" << xl::kSheetRows << 50 << 200 << 50;
    }
    void pastesWithinTheirRoom() {
        QFETCH(QString, html);
        QFETCH(QString, tsv);
        QFETCH(int, roomRows);
        QFETCH(int, roomColumns);
        QFETCH(int, rows);
        QFETCH(int, columns);
        const PasteRoom room{roomRows, roomColumns, xl::kMaxCellsPerCall};
        try {
            const CellGrid grid = html.isEmpty() ? parseTsv(tsv, room) : parseHtmlTable(html, room);
            QCOMPARE(static_cast<int>(grid.size()), rows);
            std::size_t widest = 0;
            for (const auto& r : grid) widest = std::max(widest, r.size());
            QCOMPARE(static_cast<int>(widest), columns);
        } catch (const PasteTooLarge& e) {
            QCOMPARE(rows, -1);
            QVERIFY(QString::fromStdString(e.what()).contains("1000000 セルを超えます"));
        }
    }

    // In the window: Ctrl+C puts the range as shown in both forms, Ctrl+V of text from
    // another application enters its values as typed (numbers as numbers), Ctrl+X clears
    // what it copied; each one undo step. Enter moves down, F2 edits the cell in place.
    // What the engine refuses in an edit (a cell of 32,768 characters or more) is said;
    // the sheet and the undo stack stay as they were and nothing is thrown out of the window.
    void refusedEditsChangeNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("pasted text") << "paste";
        QTest::newRow("pasted HTML cell") << "html";
        QTest::newRow("typed") << "typed";
    }
    void refusedEditsChangeNothing() {
        QFETCH(QString, how);
        auto wb = std::make_shared<engine::Workbook>("Book1", 1);
        auto sheet = wb->sheet(1);
        sheet->setText(engine::parseRangeRef("A1"), "元");
        WorkbookWindow w(wb, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        SheetView* v = w.sheetView(0);
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, 0));
        const QString huge(40000, u'x');
        QStringList said;
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said << box->text();
                box->accept();
            }
        });
        if (how == "paste") {
            QApplication::clipboard()->setText(QStringLiteral("短い\t") + huge + "\r\n");
            QTest::keySequence(v, QKeySequence::Paste);
        } else if (how == "html") {
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<table><tr><td>短い</td><td>") + huge +
                          QStringLiteral("</td></tr></table>"));
            QApplication::clipboard()->setMimeData(data);
            QTest::keySequence(v, QKeySequence::Paste);
        } else {
            v->model()->setData(v->model()->index(0, 0), huge, Qt::EditRole);
        }
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(w.undoStack()->count(), 0);
        QCOMPARE(sheet->value(1, 1).text, std::string("元"));
        QCOMPARE(sheet->value(1, 2).kind, engine::ValueKind::Empty);
    }

    void inTheWindow() {
        auto sheet = book->sheet(1);
        sheet->setText(engine::parseRangeRef("B2"), "幹線");
        sheet->setText(engine::parseRangeRef("C2"), "12");
        sheet->setText(engine::parseRangeRef("B3"), "照明");
        WorkbookWindow w(book, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        SheetView* v = w.sheetView(0);
        v->setFocus();
        const auto select = [v](int top, int left, int bottom, int right) {
            v->setCurrentIndex(v->model()->index(top - 1, left - 1));
            v->selectionModel()->select(QItemSelection(v->model()->index(top - 1, left - 1),
                                                       v->model()->index(bottom - 1, right - 1)),
                                        QItemSelectionModel::ClearAndSelect);
        };
        select(2, 2, 3, 3);
        QTest::keySequence(v, QKeySequence::Copy);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QCOMPARE(copied->text(), QString("幹線\t12\n照明\t\n"));
        QCOMPARE(parseHtmlTable(copied->html()), (CellGrid{{"幹線", "12"}, {"照明", ""}}));

        QApplication::clipboard()->setText(QStringLiteral("基礎\t7\r\n\"二\n行\"\t2021/4/5\r\n"));
        select(10, 4, 10, 4);
        const int steps = w.undoStack()->count();
        QTest::keySequence(v, QKeySequence::Paste);
        QCOMPARE(w.undoStack()->count(), steps + 1);
        QCOMPARE(sheet->value(10, 4).text, std::string("基礎"));
        QCOMPARE(sheet->value(10, 5).kind, engine::ValueKind::Number);
        QCOMPARE(sheet->value(10, 5).number, 7.0);
        QCOMPARE(sheet->value(11, 4).text, std::string("二\n行"));
        QVERIFY(sheet->value(11, 5).isDate);
        w.undoStack()->undo();
        QCOMPARE(sheet->value(10, 4).kind, engine::ValueKind::Empty);
        QCOMPARE(sheet->value(11, 5).kind, engine::ValueKind::Empty);

        // The 編集 menu does the same, its keys beside its texts.
        const auto menuAction = [&w](const QString& prefix) -> QAction* {
            for (QAction* a : w.findChildren<QAction*>())
                if (a->text().startsWith(prefix)) return a;
            return nullptr;
        };
        for (const char* text : {"切り取り(&T)\tCtrl+X", "コピー(&C)\tCtrl+C",
                                 "貼り付け(&P)\tCtrl+V", "削除(&D)\tDelete"})
            QVERIFY2(menuAction(QString::fromUtf8(text)), text);
        select(3, 2, 3, 2);
        menuAction(QStringLiteral("コピー"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("照明\n"));
        select(12, 2, 12, 2);
        menuAction(QStringLiteral("貼り付け"))->trigger();
        QCOMPARE(sheet->value(12, 2).text, std::string("照明"));
        menuAction(QStringLiteral("削除"))->trigger();
        QCOMPARE(sheet->value(12, 2).kind, engine::ValueKind::Empty);

        select(2, 2, 2, 3);
        QTest::keySequence(v, QKeySequence::Cut);
        QCOMPARE(QApplication::clipboard()->text(), QString("幹線\t12\n"));
        QCOMPARE(sheet->value(2, 2).kind, engine::ValueKind::Empty);
        w.undoStack()->undo();
        QCOMPARE(sheet->value(2, 2).text, std::string("幹線"));

        // Typed along with Tab, Enter goes on under the first cell typed, as in a
        // spreadsheet.
        select(20, 2, 20, 2);
        QTest::keyClicks(v, "a");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "b");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "c");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(sheet->value(20, 4).text, std::string("c"));  // (the editor commits later)
        QTRY_COMPARE(v->currentIndex().row(), 20);
        QCOMPARE(v->currentIndex().column(), 1);  // B21
        select(2, 2, 2, 2);
        QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(v->currentIndex().row(), 2);  // B3
        QTest::keyClick(v, Qt::Key_F2);
        auto* editor = v->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QString("照明"));  // in place: the cell's text kept
        // At its end, nothing selected: the next key adds to it.
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(editor->cursorPosition(), 2);
        editor->end(false);
        editor->insert(QStringLiteral("器具"));  // (QTest types ASCII only)
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(sheet->value(3, 2).text, std::string("照明器具"));
        QCOMPARE(v->currentIndex().row(), 3);  // the edit ended with Enter goes on below
    }
};

QTEST_MAIN(TestCellClipboard)
#include "tst_cell_clipboard.moc"
