// Where a cell's text may run on, as a spreadsheet lays it out for the window and the
// printer alike: left text spills right, right text left, centred text to both sides
// evenly, into empty cells outside merges only; numbers, merged and shrunk text stay.
#include <QFontMetricsF>
#include <QImage>
#include <QtTest>
#include <cmath>

#include "engine/workbook.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"

namespace {
constexpr int kRow = 2, kCol = 5, kLast = 9;       // the text in E2; columns A..I laid out
const char* const kLong = "幹線工事の配線と器具";  // about two and a half columns

// Row 1 of columns A..E as printed, or as the window shows it (without the grid's light
// lines and the focus frame); a null image when the window did not show.
QImage rowOne(const std::shared_ptr<engine::Worksheet>& s, bool window) {
    const sheetprint::SheetGeometry g(*s, 2, 6);
    QImage image(g.x(6), g.y(2), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!window) {
        QPainter p(&image);
        sheetprint::paintArea(p, *s, {1, 1, 1, 5});
        return image;
    }
    QUndoStack undo;
    sheetview::SheetView view(s, &undo);
    view.resize(800, 200);
    view.show();
    view.setCurrentIndex({});
    if (!QTest::qWaitForWindowExposed(&view)) return {};
    return view.viewport()->grab(QRect(view.sheetOrigin().toPoint(), image.size())).toImage();
}

// Where the black ink and the red ink of an image lie.
struct Ink {
    QRect dark, red;
};
Ink inkBounds(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                ink.red |= QRect(x, y, 1, 1);
            else if (qGray(c.rgb()) < 100 && std::abs(c.red() - c.green()) < 30)
                ink.dark |= QRect(x, y, 1, 1);
        }
    return ink;
}
}  // namespace

class TestTextLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sheetprint::installFontSubstitutes(); }

    void room_data() {
        QTest::addColumn<QString>("align");  // general, left, right, centre
        QTest::addColumn<QString>("value");  // "short", "long", "number"
        QTest::addColumn<int>("filled");     // a column of row 2 holding a value, or 0
        QTest::addColumn<QString>("merge");  // a merge in the sheet, or ""
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("first");  // the columns the room covers; -1: as far as
        QTest::addColumn<int>("last");   // the text reaches (measured below)
        QTest::newRow("short text stays") << "general"
                                          << "short" << 0 << "" << false << 5 << 5;
        QTest::newRow("left spills right") << "left"
                                           << "long" << 0 << "" << false << 5 << -1;
        QTest::newRow("general spills right, stops at a value")
            << "general"
            << "long" << 6 << "" << false << 5 << 5;
        QTest::newRow("left stops at a merge") << "left"
                                               << "long" << 0 << "G2:H3" << false << 5 << 6;
        QTest::newRow("right spills left") << "right"
                                           << "long" << 0 << "" << false << -1 << 5;
        QTest::newRow("right stops at a value") << "right"
                                                << "long" << 3 << "" << false << 4 << 5;
        QTest::newRow("centre spreads both ways evenly") << "centre"
                                                         << "long" << 0 << "" << false << -1 << -1;
        QTest::newRow("centre cut on the left by a value") << "centre"
                                                           << "long" << 4 << "" << false << 5 << -1;
        QTest::newRow("centre cut on the right by a merge")
            << "centre"
            << "long" << 0 << "F1:F2" << false << -1 << 5;
        QTest::newRow("a number never spills") << "left"
                                               << "number" << 0 << "" << false << 5 << 5;
        QTest::newRow("shrunk text stays") << "centre"
                                           << "long" << 0 << "" << true << 5 << 5;
        QTest::newRow("a merged cell keeps to its merge")
            << "left"
            << "long" << 0 << "E2:E3" << false << 5 << 5;
    }
    void room() {
        QFETCH(QString, align);
        QFETCH(QString, value);
        QFETCH(int, filled);
        QFETCH(QString, merge);
        QFETCH(bool, shrink);
        QFETCH(int, first);
        QFETCH(int, last);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        const engine::CellRect cell = engine::cellRect(kRow, kCol);
        if (value == "number")
            s->setNumber(cell, 123456789012345.0);
        else
            s->setText(cell, value == "short" ? "ab" : kLong);
        if (filled) s->setText(engine::cellRect(kRow, filled), "x");
        if (!merge.isEmpty()) s->merge(engine::parseRangeRef(merge.toStdString()));
        const engine::HAlign h = align == "left"     ? engine::HAlign::Left
                                 : align == "right"  ? engine::HAlign::Right
                                 : align == "centre" ? engine::HAlign::Center
                                                     : engine::HAlign::General;
        s->applyStyle(cell, [&](engine::CellStyle& st) {
            st.horizontal = h;
            st.shrinkToFit = shrink;
        });
        const sheetprint::SheetGeometry g(*s, 10, kLast + 1);
        // How many columns beyond its own the text needs, measured with its own font.
        const QFont font = sheetprint::cellFont(s->styles(), s->styleAt(kRow, kCol));
        const double need = QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(kLong)) + 4;
        const int width = g.cellRect(kRow, kCol).width();
        QVERIFY2(need > 2 * width && need < 4 * width, "the long text needs 2 to 4 columns");
        const int beyond = static_cast<int>(std::ceil((need - width) / width));
        const int half = static_cast<int>(std::ceil((need - width) / 2 / width));
        const bool centred = align == "centre";
        if (first == -1) first = kCol - (centred ? half : beyond);
        if (last == -1) last = kCol + (centred ? half : beyond);

        const QRect room = sheetprint::textRoom(*s, g, kRow, kCol, kLast);
        QCOMPARE(room.left(), g.x(first));
        QCOMPARE(room.right(), g.x(last + 1) - 1);
        // Each empty cell the text runs over knows where it comes from (the window paints
        // it cell by cell); the others do not.
        for (int c = 1; c <= kLast; ++c)
            if (c != kCol && c != filled)
                QCOMPARE(sheetprint::textSource(*s, g, kRow, c, kLast),
                         c >= first && c <= last ? kCol : 0);
    }

    // A number in a column auto-fitted to it shows whole, measured as the spreadsheet
    // measures it (its digits in the column unit's digit width, whatever font stands in);
    // a narrower column drops General digits, then shows #.
    void numbersFitTheirColumns_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("chars");   // the column's width in characters
        QTest::addColumn<QString>("shown");  // "#" for a row of them
        QTest::newRow("auto-fitted to 1234567") << 1234567.0 << "General" << 7.0 << "1234567";
        QTest::newRow("auto-fitted to a date") << 45272.0 << "yyyy/m/d" << 10.0 << "2023/12/12";
        QTest::newRow("auto-fitted to thousands") << 1234567.0 << "#,##0" << 9.0 << "1,234,567";
        QTest::newRow("General drops decimals") << 1234.5678 << "General" << 6.0 << "1234.6";
        QTest::newRow("General turns scientific") << 123456789.0 << "General" << 6.0 << "1E+08";
        QTest::newRow("a date too narrow") << 45272.0 << "yyyy/m/d" << 6.0 << "#";
        QTest::newRow("a format too narrow") << 1234567.0 << "#,##0" << 6.0 << "#";
    }
    void numbersFitTheirColumns() {
        QFETCH(double, value);
        QFETCH(QString, code);
        QFETCH(double, chars);
        QFETCH(QString, shown);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        const engine::CellRect cell = engine::cellRect(1, 1);
        s->setNumber(cell, value);
        const std::uint16_t format = s->styles().numberFormatId(code.toStdString());
        s->applyStyle(cell, [&](engine::CellStyle& st) { st.numberFormat = format; });
        s->setColumnWidth(1, 1, chars);
        const sheetprint::SheetGeometry g(*s, 2, 2);
        const double inner = g.cellRect(1, 1).width() - 4;
        const QString text = sheetprint::shownText(*s, 1, 1, inner);
        if (shown == "#")
            QVERIFY2(!text.isEmpty() && text.count(u'#') == text.size(), qPrintable(text));
        else
            QCOMPARE(text, shown);
    }

    // A format read from a file shows its own colours and font while the program leaves
    // them; a colour the program sets (a bar's fill) shows instead.
    void looksOfTheFile() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        engine::FormatLook look;
        look.fillRgb = 0xB4C6E7;
        look.fontRgb = 0xC65911;
        look.bold = true;
        wb.styles()->addLook(look);  // the file's first format
        const engine::CellRect a1 = engine::cellRect(1, 1);
        s->setText(a1, "x");
        s->applyStyle(a1, [](engine::CellStyle& st) { st.origin = 1; });
        const auto& book = s->styles();
        QCOMPARE(sheetprint::fillColour(book, s->styleAt(1, 1)),
                 std::optional<QColor>(QColor(0xB4C6E7)));
        QCOMPARE(sheetprint::fontColour(book, s->styleAt(1, 1)), QColor(0xC65911));
        QVERIFY(sheetprint::cellFont(book, s->styleAt(1, 1)).bold());
        s->applyStyle(a1, [](engine::CellStyle& st) {
            st.fillColor = 6;  // yellow
            st.fontColor = 3;  // red
        });
        QCOMPARE(sheetprint::fillColour(book, s->styleAt(1, 1)),
                 std::optional<QColor>(QColor(0xFFFF00)));
        QCOMPARE(sheetprint::fontColour(book, s->styleAt(1, 1)), QColor(0xFF0000));
        QVERIFY(!sheetprint::fillColour(book, s->styleAt(2, 2)));  // a cell of no format
    }

    // Wrapped text keeps to its cell, on lines of its own, and runs over no neighbour.
    void wrappedText() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        engine::FormatLook look;
        look.wrap = true;
        look.asRead.vertical = engine::VAlign::Top;
        wb.styles()->addLook(look);
        const engine::CellRect b1 = engine::cellRect(1, 2);
        s->setText(b1, "幹線工事の配線と器具の取付");
        s->applyStyle(b1, [](engine::CellStyle& st) {
            st.origin = 1;
            st.vertical = engine::VAlign::Top;
        });
        s->setRowHeight(1, 1, 80);
        const sheetprint::SheetGeometry g(*s, 2, 5);
        QCOMPARE(sheetprint::textRoom(*s, g, 1, 2, 4), g.cellRect(1, 2));
        QImage image(g.x(5), g.y(2), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        sheetprint::paintArea(p, *s, {1, 1, 1, 4});
        p.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ink = ink.united(QRect(x, y, 1, 1));
        const QRect cell = g.cellRect(1, 2);
        QVERIFY2(cell.contains(ink), qPrintable(QString("ink %1,%2 %3x%4")
                                                    .arg(ink.x())
                                                    .arg(ink.y())
                                                    .arg(ink.width())
                                                    .arg(ink.height())));
        QVERIFY(ink.height() > 30);  // more than one line
    }

    // Painted (printed, and in the window cell by cell), a centred label too wide for its
    // cell shows whole over both neighbours.
    void centredLabelPaintedWhole_data() {
        QTest::addColumn<bool>("window");
        QTest::newRow("printed") << false;
        QTest::newRow("in the window") << true;
    }
    void centredLabelPaintedWhole() {
        QFETCH(bool, window);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setColumnWidth(1, 5, 2);  // narrow day columns, as on a chart
        s->setText(engine::cellRect(1, 3), "幹線工事");
        s->applyStyle(engine::cellRect(1, 3),
                      [](engine::CellStyle& st) { st.horizontal = engine::HAlign::Center; });
        const sheetprint::SheetGeometry g(*s, 2, 6);
        const QImage image = rowOne(s, window);
        QVERIFY(!image.isNull());
        // Ink on both sides of C, and left and right of it about evenly.
        int left = image.width(), right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    left = std::min(left, x), right = std::max(right, x);
        const QRect c = g.cellRect(1, 3);
        QVERIFY2(left < c.left() && right > c.right(), qPrintable(QString("ink %1..%2, cell %3..%4")
                                                                      .arg(left)
                                                                      .arg(right)
                                                                      .arg(c.left())
                                                                      .arg(c.right())));
        QVERIFY2(std::abs((c.left() - left) - (right - c.right())) <= 3,
                 qPrintable(QString("ink %1..%2, cell %3..%4")
                                .arg(left)
                                .arg(right)
                                .arg(c.left())
                                .arg(c.right())));
    }

    // Rich text shows each run in its own colour and size, after the one before, and
    // spills as far as the runs reach, in the window and printed.
    void richTextRuns_data() { centredLabelPaintedWhole_data(); }
    void richTextRuns() {
        QFETCH(bool, window);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setRowHeight(1, 1, 30);
        engine::Cell cell;
        cell.kind = engine::ValueKind::Text;
        cell.text = std::string("黒黒黒赤赤赤赤赤");
        cell.kept = true;
        s->loadCell(1, 1, cell);
        engine::TextRun red{"赤赤赤赤赤", std::nullopt, 20, 0xFF0000, true, {}, {}, {}};
        s->loadRichText(1, 1,
                        std::make_shared<const engine::RichText>(engine::RichText{
                            engine::TextRun{"黒黒黒", {}, {}, {}, {}, {}, {}, {}}, red}));
        const sheetprint::SheetGeometry g(*s, 2, 6);
        const QImage image = rowOne(s, window);
        QVERIFY(!image.isNull());
        const auto [dark, redInk] = inkBounds(image);
        const auto text = [](const QRect& r) {
            return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QVERIFY2(!dark.isEmpty() && !redInk.isEmpty(),
                 qPrintable(text(dark) + " / " + text(redInk)));
        QVERIFY2(redInk.left() >= dark.right() - 1, qPrintable(text(dark) + " / " + text(redInk)));
        QVERIFY2(redInk.height() > dark.height() * 3 / 2,
                 qPrintable(text(dark) + " / " + text(redInk)));
        QVERIFY2(redInk.right() > g.x(2), "the runs spill into B and on");
    }

    // A run's line feed breaks the line of a wrapped cell: the second run stands under
    // the first, not after it.
    void richTextLineFeeds() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        engine::FormatLook look;
        look.wrap = true;
        look.asRead.vertical = engine::VAlign::Top;
        wb.styles()->addLook(look);
        s->setColumnWidth(1, 1, 30);
        s->setRowHeight(1, 1, 80);
        engine::Cell cell;
        cell.kind = engine::ValueKind::Text;
        cell.text = std::string("黒黒\n赤赤");
        cell.kept = true;
        s->loadCell(1, 1, cell);
        s->applyStyle(engine::cellRect(1, 1), [](engine::CellStyle& st) {
            st.origin = 1;
            st.vertical = engine::VAlign::Top;
        });
        engine::TextRun red{"赤赤", std::nullopt, {}, 0xFF0000, {}, {}, {}, {}};
        s->loadRichText(1, 1,
                        std::make_shared<const engine::RichText>(engine::RichText{
                            engine::TextRun{"黒黒\n", {}, {}, {}, {}, {}, {}, {}}, red}));
        const QImage image = rowOne(s, false);
        const auto [dark, redInk] = inkBounds(image);
        QVERIFY(!dark.isEmpty() && !redInk.isEmpty());
        QVERIFY2(redInk.top() > dark.bottom(), "the red run on a line of its own");
        QVERIFY(redInk.left() < dark.right());
    }

    // A text that runs over a page's right edge goes on on the next page: a page that
    // starts at column C shows the rest of A1's long text, and only inside its cells.
    void textGoesOnOverThePageEdge() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setColumnWidth(1, 6, 3);
        s->setText(engine::cellRect(1, 1), "https://example.invalid/a/long/address/here");
        const sheetprint::SheetGeometry g(*s, 2, 7);
        const engine::CellRect page{1, 3, 1, 6};  // C1:F1
        QImage image(g.x(7), g.y(2), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        sheetprint::paintArea(p, *s, page);
        p.end();
        int inPage = 0, before = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) ++(x >= g.x(3) ? inPage : before);
        QVERIFY2(inPage > 20, "the text's continuation on the page");
        QCOMPARE(before, 0);  // nothing of it outside the page's cells
    }
};

QTEST_MAIN(TestTextLayout)
#include "tst_text_layout.moc"
