// The pages of a printed sheet: breaks at column and row edges (no cell cut), pages down
// then across, pages with nothing on them left out, fit to pages and centring.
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
