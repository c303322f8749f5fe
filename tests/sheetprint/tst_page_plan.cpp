// The pages of a printed sheet: breaks at column and row edges (no cell cut), pages down
// then across, pages with nothing on them left out, fit to pages and centring.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "engine/workbook.h"
#include "sheetprint/page_plan.h"
#include "sheetprint/sheet_painter.h"

using Runs = std::vector<std::pair<int, int>>;
Q_DECLARE_METATYPE(Runs)

namespace {
constexpr QSizeF kRoom(700, 1000);  // inside the margins, pixels
}

class TestPagePlan : public QObject {
    Q_OBJECT

private slots:
    void runs_data() {
        QTest::addColumn<QList<int>>("sizes");  // sections 1.. of these pixels
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("scale");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("two a page")
            << QList<int>{72, 72, 72, 72, 72} << 200.0 << 1.0 << Runs{{1, 2}, {3, 4}, {5, 5}};
        QTest::newRow("an exact fit")
            << QList<int>{100, 100, 100} << 200.0 << 1.0 << Runs{{1, 2}, {3, 3}};
        QTest::newRow("halved, five a page")
            << QList<int>{72, 72, 72, 72, 72, 72} << 200.0 << 0.5 << Runs{{1, 5}, {6, 6}};
        QTest::newRow("one wider than the page stands alone")
            << QList<int>{50, 300, 50, 50} << 200.0 << 1.0 << Runs{{1, 1}, {2, 2}, {3, 4}};
        QTest::newRow("hidden sections go along")
            << QList<int>{150, 0, 0, 50, 10} << 200.0 << 1.0 << Runs{{1, 4}, {5, 5}};
    }
    void runs() {
        QFETCH(QList<int>, sizes);
        QFETCH(double, room);
        QFETCH(double, scale);
        QFETCH(Runs, runs);
        const auto edge = [&sizes](int i) {
            int x = 0;
            for (int k = 1; k < i; ++k) x += sizes[k - 1];
            return x;
        };
        QCOMPARE(sheetprint::sectionRuns(edge, 1, static_cast<int>(sizes.size()), room, scale),
                 runs);
    }

    void pages_data() {
        QTest::addColumn<QStringList>("cells");  // cells holding a value
        QTest::addColumn<bool>("fit");           // fit to one page
        QTest::addColumn<QList<int>>("breaks");  // manual breaks above these rows
        QTest::addColumn<QStringList>("pages");  // each page's cells, in print order
        const QStringList three{"A1", "A100", "M1"};
        QTest::newRow("an empty sheet prints one page")
            << QStringList{} << false << QList<int>{} << QStringList{"A1:A1"};
        QTest::newRow("one cell far down: one page, not the empty ones above")
            << QStringList{"A2001"} << false << QList<int>{} << QStringList{"A1981:A2001"};
        QTest::newRow("down, then across, empty pages left out")
            << three << false << QList<int>{} << QStringList{"A1:I55", "A56:I100", "J1:M55"};
        QTest::newRow("a manual break starts a page")
            << three << false << QList<int>{20} << QStringList{"A1:I19", "A75:I100", "J1:M19"};
        QTest::newRow("fitted, one page, manual breaks not followed")
            << three << true << QList<int>{20} << QStringList{"A1:M100"};
    }
    void pages() {
        QFETCH(QStringList, cells);
        QFETCH(bool, fit);
        QFETCH(QList<int>, breaks);
        QFETCH(QStringList, pages);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        for (const QString& c : cells) s->setText(engine::parseRangeRef(c.toStdString()), "x");
        if (fit) s->updatePageSetup([](engine::PageSetup& setup) { setup.fitToPage = true; });
        for (int row : breaks) s->addRowBreak(row);
        const sheetprint::SheetGeometry g(*s, 1, 1);
        const sheetprint::PagePlan plan = sheetprint::planPages(*s, g, kRoom);
        QStringList got;
        for (const auto& p : plan.pages) {
            got << QString::fromStdString(engine::cellName(p.cells.top, p.cells.left) + ":" +
                                          engine::cellName(p.cells.bottom, p.cells.right));
            // No page runs past the paper.
            QVERIFY((g.x(p.cells.right + 1) - g.x(p.cells.left)) * plan.scale <= kRoom.width());
            QVERIFY((g.y(p.cells.bottom + 1) - g.y(p.cells.top)) * plan.scale <= kRoom.height());
        }
        QVERIFY2(got == pages, qPrintable(got.join(" ")));
        QVERIFY(fit ? plan.scale < 1 : plan.scale == 1);
    }

    // The print settings the file gives: an area, column breaks, the page order, titles.
    void printSettings_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("pages");  // "+T" and "+C": title rows, columns shown
        QTest::newRow("the print area alone")
            << QStringList{"A1", "B2", "Z99"} << "area B2:C3" << QStringList{"B2:C3"};
        QTest::newRow("a column break")
            << QStringList{"A1", "E1"} << "break D" << QStringList{"A1:C1", "D1:E1"};
        QTest::newRow("across, then down") << QStringList{"A1", "A100", "M1"} << "across"
                                           << QStringList{"A1:I55", "J1:M55", "A56:I100"};
        QTest::newRow("title rows on the pages past them")
            << QStringList{"A1", "A60", "A110"} << "rows 1:2"
            << QStringList{"A1:A55", "A56:A108+T1:2", "A109:A110+T1:2"};
        QTest::newRow("title columns on the pages past them")
            << QStringList{"A1", "M1"} << "columns A:B" << QStringList{"A1:I1", "J1:M1+C1:2"};
    }
    void printSettings() {
        QFETCH(QStringList, cells);
        QFETCH(QString, setting);
        QFETCH(QStringList, pages);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        for (const QString& c : cells) s->setText(engine::parseRangeRef(c.toStdString()), "x");
        engine::PrintSettings print;
        const QString value = setting.section(u' ', 1);
        if (setting.startsWith("area")) print.area = engine::parseRangeRef(value.toStdString());
        if (setting.startsWith("break")) print.columnBreaks = {4};
        if (setting.startsWith("across")) print.acrossThenDown = true;
        if (setting.startsWith("rows")) print.titleRows = std::pair(1, 2);
        if (setting.startsWith("columns")) print.titleColumns = std::pair(1, 2);
        s->loadPrintSettings(print);
        const sheetprint::SheetGeometry g(*s, 1, 1);
        const auto plan = sheetprint::planPages(*s, g, kRoom);
        QStringList got;
        for (const auto& p : plan.pages) {
            QString page =
                QString::fromStdString(engine::cellName(p.cells.top, p.cells.left) + ":" +
                                       engine::cellName(p.cells.bottom, p.cells.right));
            if (p.titleRows)
                page += QStringLiteral("+T%1:%2").arg(p.titleRows->first).arg(p.titleRows->second);
            if (p.titleColumns)
                page += QStringLiteral("+C%1:%2")
                            .arg(p.titleColumns->first)
                            .arg(p.titleColumns->second);
            got << page;
            // The titles and the cells together fit the paper.
            const int titleHeight = p.titleRows ? g.y(3) - g.y(1) : 0;
            const int titleWidth = p.titleColumns ? g.x(3) - g.x(1) : 0;
            QVERIFY(g.x(p.cells.right + 1) - g.x(p.cells.left) + titleWidth <= kRoom.width());
            QVERIFY(g.y(p.cells.bottom + 1) - g.y(p.cells.top) + titleHeight <= kRoom.height());
        }
        QVERIFY2(got == pages, qPrintable(got.join(" ")));
    }

    // Printed with its grid: every cell edge, none through a merge.
    void gridLinesWhenAsked() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->merge(engine::parseRangeRef("B2:C2"));
        const sheetprint::SheetGeometry g(*s, 4, 4);
        QImage image(g.x(5), g.y(5), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        sheetprint::paintArea(p, *s, engine::parseRangeRef("A1:C3"), true);
        p.end();
        const auto grey = [&](int x, int y) { return qGray(image.pixel(x, y)) < 200; };
        QVERIFY(grey(g.x(2), g.y(1) + 5));   // between A1 and B1
        QVERIFY(grey(g.x(2) + 5, g.y(2)));   // above B2
        QVERIFY(!grey(g.x(3), g.y(2) + 5));  // inside the merge B2:C2
        QVERIFY(grey(g.x(3), g.y(3) + 5));   // between B3 and C3
    }

    // Centred, each page's own cells sit in the middle of the paper.
    void centredPerPage() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setText(engine::parseRangeRef("B2"), "x");
        s->updatePageSetup([](engine::PageSetup& setup) {
            setup.centerHorizontally = setup.centerVertically = true;
        });
        const sheetprint::SheetGeometry g(*s, 1, 1);
        const auto plan = sheetprint::planPages(*s, g, kRoom);
        QCOMPARE(plan.pages.size(), std::size_t(1));
        QCOMPARE(plan.pages[0].at,
                 QPointF((kRoom.width() - g.x(3)) / 2, (kRoom.height() - g.y(3)) / 2));
    }
};

QTEST_MAIN(TestPagePlan)
#include "tst_page_plan.moc"
