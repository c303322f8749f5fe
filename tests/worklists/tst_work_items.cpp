// The work item lists: the label a pick makes, a pick closing the editor back to where it
// was, the item edit box, copy and paste as tab-separated lines (the examples of the
// lists' rules, and the mended line ends and last field), the margin beyond the cells,
// and the lists surviving a restart.
#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

#include "app/koutei.h"
#include "support/modal_driver.h"
#include "worklists/list_edits.h"
#include "worklists/work_item_editor.h"

using app::Tkoutei;
using worklists::cellText;
using worklists::setCellText;

namespace {
// The point is in viewport coordinates, as visualRect gives them, so events at it go to
// grid->viewport() and not to the grid itself.
QPoint centreOf(QTableWidget* grid, int row, int col) {
    return grid->visualRect(grid->model()->index(row, col)).center();
}

// A press at one cell and a release at another, as a drag with the left button.
void drag(QTableWidget* grid, int row1, int col1, int row2, int col2,
          Qt::MouseButton release = Qt::LeftButton) {
    // Only the press and the release are sent, with no move between them: the code under test has
    // to learn the range from its two ends.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centreOf(grid, row1, col1));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centreOf(grid, row2, col2));
    // The left button is released in any case; another button then makes a full click at the end
    // cell. With start and end alike, as in drag(grid, 5, 1, 5, 1, Qt::RightButton), this is a
    // left click on a cell and then a right click on it.
    if (release != Qt::LeftButton) {
        QTest::mousePress(grid->viewport(), release, {}, centreOf(grid, row2, col2));
        QTest::mouseRelease(grid->viewport(), release, {}, centreOf(grid, row2, col2));
    }
}
}  // namespace

// Drives the real main window through its buttons and grids; only pickedLabel and paste call the
// worklists functions directly. StringGrid1 is the first list and StringGrid3 the second, which
// shownList() counts as 1.
class TestWorkItems : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;  // a settings file of its own for each test
    // Declared after dir, so that it is destroyed first should cleanup not have run: the window
    // works on a path inside that folder.
    std::unique_ptr<Tkoutei> koutei;

private slots:
    // Qt Test calls this before each test function and again before each data row, so no cell text
    // or mode carries over from one row to the next.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        koutei = std::make_unique<Tkoutei>(dir->path());
        // Without this the isVisible() checks would fail: a child widget counts as visible only
        // while its window is shown.
        koutei->show();
    }
    // The window goes before the folder it was given.
    void cleanup() {
        koutei.reset();
        dir.reset();
    }

    // With floorFirst the label is floor then item; without it, item then the floor in brackets. A
    // floor or cell that holds only a space counts as empty, but the brackets stay: floor " "
    // gives "配線工事[]".
    void pickedLabel_data() {
        QTest::addColumn<bool>("floorFirst");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("label");
        QTest::newRow("前付, 3階") << true << "3階"
                                   << "配線工事"
                                   << "3階配線工事";
        QTest::newRow("後付, 3階") << false << "3階"
                                   << "配線工事"
                                   << "配線工事[3階]";
        QTest::newRow("前付, no floor") << true << ""
                                        << "配線工事"
                                        << "配線工事";
        QTest::newRow("後付, no floor: brackets all the same") << false << ""
                                                               << "配線工事"
                                                               << "配線工事[]";
        QTest::newRow("前付, ideographic space") << true << "\u3000"
                                                 << "配線工事"
                                                 << "配線工事";
        QTest::newRow("後付, one space") << false << " "
                                         << "配線工事"
                                         << "配線工事[]";
        QTest::newRow("前付, empty cell") << true << "3階"
                                          << ""
                                          << "3階";
        // The space is dropped and not kept before the bracket: "[3階]", not " [3階]".
        QTest::newRow("後付, a cell of one space") << false << "3階"
                                                   << " "
                                                   << "[3階]";
        QTest::newRow("前付, nothing at all") << true << "\u3000"
                                              << " "
                                              << "";
    }

    void pickedLabel() {
        QFETCH(bool, floorFirst);
        QFETCH(QString, floor);
        QFETCH(QString, item);
        QFETCH(QString, label);
        // The function takes the item before the floor, while the columns above hold the floor
        // first. Both are QString, so a swap would compile. The namespace is needed because this
        // slot has the same name and hides the function.
        QCOMPARE(worklists::pickedLabel(item, floor, floorFirst), label);
    }

    // A first run (no settings file) shows list 1 alone: the list in sight is the one a
    // double-click loads and 書込 writes.
    void firstRunShowsListOne() {
        Tkoutei& k = *koutei;
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);  // "作業項目の編集"
        QVERIFY(k.Panel23->StringGrid1->isVisible());
        QVERIFY(!k.Panel23->StringGrid3->isVisible() && !k.Panel23->StringGrid4->isVisible());
        QVERIFY(!k.Panel23->Button4->isEnabled());
        setCellText(k.Panel23->StringGrid1, 1, 1, "一覧1");
        QTest::mouseClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {},
                          centreOf(k.Panel23->StringGrid1, 1, 1));
        QTest::mouseDClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {},
                           centreOf(k.Panel23->StringGrid1, 1, 1));
        // The text was put in StringGrid1 alone, so finding it in the box shows that the
        // double-click read the list in sight.
        QCOMPARE(k.Panel23->Edit7->text(), QString("一覧1"));
    }

    void designHint() {
        // The caption as built, before a mode is chosen; edit mode puts another text in this
        // label, which itemEditBox checks.
        QCOMPARE(koutei->Panel23->Label26->text(), QString("▼　クリックして項目を選択できます。"));
        QCOMPARE(koutei->Panel23->Label26->pos(), QPoint(516, 13));
    }

    void aPickClosesTheEditorBackToWhereItWas() {
        Tkoutei& k = *koutei;
        setCellText(k.Panel23->StringGrid1, 1, 2, "盤取付");
        // Taken before the editor opens, to be compared once the pick has closed it.
        const QRect before = k.geometry();
        QTest::mouseClick(k.Panel15->Button5,
                          Qt::LeftButton);  // "呼出": select mode on the last list
        QVERIFY(k.Panel23->isVisible());
        k.Panel23->ComboBox1->setCurrentText("3階");
        QTest::mouseClick(k.Panel23->RadioButton8, Qt::LeftButton);  // "後付"
        // A release in the margin right of the last column picks nothing.
        QTest::mouseClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(610, 20));
        // Still open: a click that counted as a pick would have closed the editor, as the next one
        // does.
        QVERIFY(k.Panel23->isVisible());
        QTest::mouseClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {},
                          centreOf(k.Panel23->StringGrid1, 1, 2));
        // The cell's text joined with the floor chosen above: item "盤取付", floor "3階" and 後付 give
        // "盤取付[3階]".
        QCOMPARE(k.Panel15->Edit4->text(), QString("盤取付[3階]"));
        QVERIFY(!k.Panel23->isVisible());
        // Size and place are compared apart, so a failure tells which of them did not come back.
        QCOMPARE(k.geometry().size(), before.size());
        QCOMPARE(k.geometry().topLeft(), before.topLeft());
    }

    // One window goes through all the steps, and their order matters: each write goes to the cell
    // of the last release, so the first part must run before a cell is clicked.
    void itemEditBox() {
        Tkoutei& k = *koutei;
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);  // "作業項目の編集": edit mode
        QVERIFY(k.Panel23->RadioButton6->isChecked() && k.Panel23->Panel25->isVisible());
        QCOMPARE(k.Panel23->Label26->text(), QString("▼ ダブルクリックして項目を編集できます"));
        // Right after start-up the release cell is column 0, row 0. Enter in the box moves
        // to "書込" and writes nothing; a second Enter there presses it.
        k.activateWindow();
        // Keyboard focus needs an active window: without the wait focusWidget() could be null and
        // the check after the first Enter would fail for no fault of the box.
        QVERIFY(QTest::qWaitForWindowActive(&k));
        k.Panel23->Edit7->setFocus();
        k.Panel23->Edit7->setText("新しい項目");
        QTest::keyClick(k.Panel23->Edit7, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), k.Panel23->Button28);
        // A null QString equals an empty one in Qt, so this holds whether the cell has no item or
        // an empty text.
        QCOMPARE(cellText(k.Panel23->StringGrid1, 0, 0), QString());
        QCOMPARE(k.Panel23->Edit7->text(), QString("新しい項目"));  // the key itself is dropped
        QTest::keyClick(k.Panel23->Button28, Qt::Key_Return);
        // The second Enter wrote the box to column 0, row 0, the release cell of a window in which
        // no cell was clicked yet, and hid the box.
        QCOMPARE(cellText(k.Panel23->StringGrid1, 0, 0), QString("新しい項目"));
        QVERIFY(!k.Panel23->Panel25->isVisible());
        // A double-click loads the cell (one space counts as empty) and shows the box.
        setCellText(k.Panel23->StringGrid1, 3, 1, " ");
        setCellText(k.Panel23->StringGrid1, 2, 2, "照明");
        QTest::mouseClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {},
                          centreOf(k.Panel23->StringGrid1, 2, 2));
        QTest::mouseDClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {},
                           centreOf(k.Panel23->StringGrid1, 2, 2));
        QCOMPARE(k.Panel23->Edit7->text(), QString("照明"));
        QVERIFY(k.Panel23->Panel25->isVisible());
        // A double-click in the box itself empties it; the cell it was loaded from keeps its text,
        // as the check after "通常" shows.
        QTest::mouseDClick(k.Panel23->Edit7, Qt::LeftButton);
        QCOMPARE(k.Panel23->Edit7->text(), QString());
        // "通常" with the box shown closes the editor without writing.
        k.Panel23->Edit7->setText("書かれない");
        k.Panel23->RadioButton5->click();
        QVERIFY(!k.Panel23->isVisible());
        // Row 2, column 2 was the last cell clicked, so a write on closing would have replaced
        // "照明" here.
        QCOMPARE(cellText(k.Panel23->StringGrid1, 2, 2), QString("照明"));
        // In the margin: no cell is written.
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);
        QTest::mouseClick(k.Panel23->StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(610, 20));
        k.Panel23->Edit7->setText("余白");
        QTest::mouseClick(k.Panel23->Button28, Qt::LeftButton);
        // Every cell is searched, since a wrong write could land in the cell clicked last as well
        // as in the one nearest the margin.
        for (int r = 0; r < k.Panel23->StringGrid1->rowCount(); ++r)
            for (int c = 0; c < 4; ++c) QVERIFY(cellText(k.Panel23->StringGrid1, r, c) != "余白");
    }

    // The rows come from the drag, 2 to 4 in both cases. The columns run from the drag's first
    // column, 0, to the one the menu is opened on: the drag ends at column 1, yet a menu on column
    // 3 copies four fields. Each line ends with CR LF, the last one too.
    void copyThroughTheMenu_data() {
        QTest::addColumn<int>("menuColumn");
        QTest::addColumn<QString>("copied");
        QTest::newRow("menu on column 1: two fields") << 1 << "a2\tb2\r\na3\tb3\r\na4\tb4\r\n";
        QTest::newRow("menu on column 3: four fields")
            << 3 << "a2\tb2\tc2\td2\r\na3\tb3\tc3\td3\r\na4\tb4\tc4\td4\r\n";
    }

    void copyThroughTheMenu() {
        QFETCH(int, menuColumn);
        QFETCH(QString, copied);
        Tkoutei& k = *koutei;
        // Each cell names its own place, column letter then row number: row 2, column 1 holds
        // "b2". A field copied from the wrong cell shows at once in the compared text.
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                setCellText(k.Panel23->StringGrid1, r, c,
                            QString(QChar(u'a' + c)) + QString::number(r));
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);
        drag(k.Panel23->StringGrid1, 2, 0, 4, 1);
        // Sent by hand and not through drag's last argument, which would open the menu on the cell
        // where the drag ended; here the column has to differ.
        QTest::mousePress(k.Panel23->StringGrid1->viewport(), Qt::RightButton, {},
                          centreOf(k.Panel23->StringGrid1, 4, menuColumn));
        QTest::mouseRelease(k.Panel23->StringGrid1->viewport(), Qt::RightButton, {},
                            centreOf(k.Panel23->StringGrid1, 4, menuColumn));
        // Waits, as the menu may come up only after the release has been handled.
        QTRY_VERIFY(k.Panel23->PopupMenu1->isVisible());
        // At the point measured from the window's outer frame.
        const QPoint at = centreOf(k.Panel23->StringGrid1, 4, menuColumn);
        QCOMPARE(k.Panel23->PopupMenu1->pos(), k.frameGeometry().topLeft() + at + k.Panel23->pos() +
                                                   k.Panel23->StringGrid1->pos() + QPoint(20, 40));
        // Triggering the action from code does not close the menu as a click on it would, so the
        // menu is closed by hand.
        k.Panel23->N1->trigger();
        k.Panel23->PopupMenu1->close();
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // The numbers after the text are column and then row, the other way round from the
    // "row,col=text" entries: 3 << 1 starts at row 1, column 3.
    void paste_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");  // "row,col=text" after the paste
        QTest::addColumn<int>("leftOut");        // lines below the last row
        // "x" goes to the last column, so "y" has no cell left. The entry "1,2=" expects an empty
        // cell: nothing was put to the left instead.
        QTest::newRow("three lines into column 3: the second fields dropped")
            << "x\ty\r\nz\tw\r\nq\tr\r\n"
            << 3 << 1 << QStringList{"1,3=x", "2,3=z", "3,3=q", "1,2="} << 0;
        QTest::newRow("lines ended by LF alone")
            << "x\ty\nz\tw\n"
            << 0 << 0 << QStringList{"0,0=x", "0,1=y", "1,0=z", "1,1=w"} << 0;
        QTest::newRow("a single word, no line end")
            << "配線工事" << 1 << 2 << QStringList{"2,1=配線工事"} << 0;
        // From row 12 of 14, "x" and "y" take rows 12 and 13, and "z" is the one line left out.
        // The line end after "z" does not count as a fourth line.
        QTest::newRow("rows beyond the list dropped")
            << "x\r\ny\r\nz\r\n"
            << 0 << 12 << QStringList{"12,0=x", "13,0=y"} << 1;
        // Four lines from row 12: two fit and two are left out. The last counts although no line
        // end follows it.
        QTest::newRow("three lines of two fields beyond, no last line end")
            << "a\tb\r\nc\td\r\ne\tf\r\ng\th" << 2 << 12 << QStringList{"12,2=a", "13,3=d"} << 2;
    }

    void paste() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        QFETCH(int, leftOut);
        QTableWidget* grid = koutei->Panel23->StringGrid1;
        worklists::KeptCells kept;
        // The press gives the column only; its row is set to 0 on purpose, since the paste is to
        // start at selectionEndRow.
        kept.press = {column, 0};
        kept.selectionEndRow = row;
        QCOMPARE(worklists::pasteText(grid, kept, text), leftOut);
        QCOMPARE(grid->rowCount(), 14);  // never grows
        for (const QString& c : cells) {
            // The part before the first "=" is the place and all after it the text, so "1,2="
            // expects an empty cell.
            const auto at = c.section('=', 0, 0).split(',');
            QCOMPARE(cellText(grid, at[0].toInt(), at[1].toInt()), c.section('=', 1));
        }
    }

    void pasteThroughTheMenu() {
        Tkoutei& k = *koutei;
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(
            "盤取付\t配線\n照明\t弱電\n");  // as LibreOffice copies
        // A left click and then a right click on row 5, column 1: the first sets where the paste
        // starts, the second opens the menu.
        drag(k.Panel23->StringGrid1, 5, 1, 5, 1, Qt::RightButton);
        QTRY_VERIFY(k.Panel23->PopupMenu1->isVisible());
        k.Panel23->N2->trigger();
        k.Panel23->PopupMenu1->close();
        // Whole rows are compared, so columns 0 and 3 are also shown to have stayed empty.
        QCOMPARE(worklists::rowCells(k.Panel23->StringGrid1, 5),
                 QStringList({"", "盤取付", "配線", ""}));
        QCOMPARE(worklists::rowCells(k.Panel23->StringGrid1, 6),
                 QStringList({"", "照明", "弱電", ""}));
        // More lines than the list has rows: what fits, and a word on what did not.
        ModalDriver driver;
        // Four lines from row 12 of 14: "一" and "二" fit, "三" and "四" do not, hence the 2 in the
        // message. The driver is set up before the paste, so that it is there when the message
        // opens.
        QGuiApplication::clipboard()->setText("一\n二\n三\n四\n");
        drag(k.Panel23->StringGrid1, 12, 1, 12, 1, Qt::RightButton);
        QTRY_VERIFY(k.Panel23->PopupMenu1->isVisible());
        k.Panel23->N2->trigger();
        k.Panel23->PopupMenu1->close();
        QCOMPARE(worklists::cellText(k.Panel23->StringGrid1, 13, 1), QString("二"));
        // One message for the whole paste, not one for each line left out.
        QCOMPARE(driver.texts.size(), 1);
        QVERIFY2(driver.texts[0].contains("2 行は貼り付けませんでした"),
                 qPrintable(driver.texts[0]));
    }

    void listsSurviveARestart() {
        Tkoutei& k = *koutei;
        // Written while list 1 is in sight: the text must be saved from a list that was filled
        // without being shown.
        setCellText(k.Panel23->StringGrid3, 4, 3, "再起動の後も");
        QTest::mouseClick(k.Panel16->Button24, Qt::LeftButton);
        QTest::mouseClick(k.Panel23->Button29, Qt::LeftButton);  // list 2 is the last list
        QTest::mouseClick(k.Panel23->Button27, Qt::LeftButton);  // "閉じる" saves
        // The new window is built before the assignment destroys the old one, so its constructor
        // can find only what "閉じる" has already written, not something saved by the old window's
        // destructor.
        koutei = std::make_unique<Tkoutei>(dir->path());
        koutei->show();
        QCOMPARE(cellText(koutei->Panel23->StringGrid3, 4, 3), QString("再起動の後も"));
        QTest::mouseClick(koutei->Panel15->Button5, Qt::LeftButton);
        // Counted from 0, so 1 is list 2: the choice of list was kept along with the cells.
        QCOMPARE(koutei->Panel23->shownList(), 1);
    }
};

// Makes a main() that runs the private slots in the order they are declared. The class has
// Q_OBJECT in a .cpp file, so the moc output has to be included here, after the class.
QTEST_MAIN(TestWorkItems)
#include "tst_work_items.moc"
