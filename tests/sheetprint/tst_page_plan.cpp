// The pages of a printed sheet: breaks at column and row edges (no cell cut), pages down
// then across, pages with nothing on them left out, fit to pages and centring.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "engine/workbook.h"
#include "sheetprint/headings.h"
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

    // The pages that hold something are counted before any is listed: a far cell adds one
    // page, not the empty ones between; overlapping things count once; beyond the limit the
    // print is refused with the count, also for a merge over the whole sheet (millions).
    void pageLimit_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("merges");
        QTest::addColumn<int>("limit");
        QTest::addColumn<qlonglong>("count");  // the pages; -1: more than ten million
        QStringList spread;
        for (int page = 0; page < 600; ++page) spread << QString("A%1").arg(1 + 55 * page);
        QTest::newRow("a far cell")
            << QStringList{"A1", "XFD1048576"} << QStringList{} << 1000 << 2LL;
        QTest::newRow("a merge over the whole sheet")
            << QStringList{"A1"} << QStringList{"A1:XFD1048576"} << 1000 << -1LL;
        QTest::newRow("600 pages within the limit") << spread << QStringList{} << 1000 << 600LL;
        QTest::newRow("600 pages over a limit of 500") << spread << QStringList{} << 500 << 600LL;
        QTest::newRow("overlapping things count once")
            << QStringList{"J56", "B2"} << QStringList{"A1:R110", "A1:I55"} << 3 << 4LL;
    }
    void pageLimit() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, merges);
        QFETCH(int, limit);
        QFETCH(qlonglong, count);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        for (const QString& c : cells) {
            const auto r = engine::parseRangeRef(c.toStdString());
            s->setNumber(r, 1);
        }
        // As a file brings them: the editing calls refuse a merge this large.
        for (const QString& m : merges) s->loadMerge(engine::parseRangeRef(m.toStdString()));
        const sheetprint::SheetGeometry g(*s, 1, 1);
        try {
            const auto plan = sheetprint::planPages(*s, g, kRoom, static_cast<std::size_t>(limit));
            QCOMPARE(static_cast<qlonglong>(plan.pages.size()), count);
        } catch (const sheetprint::TooManyPages& e) {
            QVERIFY2(count < 0 ? e.pages > 10'000'000 : e.pages == count,
                     qPrintable(QString::number(e.pages)));
            QVERIFY(e.pages > limit);
            QVERIFY(QString::fromUtf8(e.what()).contains(QString::number(e.pages) + " ページ"));
        }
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
        QTest::newRow("headings take a row's room from each page")
            << QStringList{"A1", "A100", "M1"} << "headings"
            << QStringList{"A1:I54", "A55:I100", "J1:M54"};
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
        print.headings = setting == "headings";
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
            QVERIFY(g.x(p.cells.right + 1) - g.x(p.cells.left) + titleWidth +
                        plan.headings.width() <=
                    kRoom.width());
            QVERIFY(g.y(p.cells.bottom + 1) - g.y(p.cells.top) + titleHeight +
                        plan.headings.height() <=
                    kRoom.height());
        }
        QVERIFY2(got == pages, qPrintable(got.join(" ")));
        QCOMPARE(plan.headings.isEmpty(), setting != "headings");
    }

    // Fitted to pages, the titles repeated on each page and the headings count: the plan
    // keeps to the pages asked, every page fits the paper, and the scale is not lowered
    // further than that needs.
    void fittedWithTitlesAndHeadings_data() {
        QTest::addColumn<int>("wide");
        QTest::addColumn<int>("tall");
        QTest::addColumn<bool>("titles");  // rows 1:6, 40 pt each
        QTest::addColumn<bool>("headings");
        QTest::newRow("two tall, titles") << 1 << 2 << true << false;
        QTest::newRow("three tall, titles and headings") << 1 << 3 << true << true;
        QTest::newRow("one page, headings") << 1 << 1 << false << true;
        QTest::newRow("two wide, as tall as needed, titles") << 2 << 0 << true << false;
    }
    void fittedWithTitlesAndHeadings() {
        QFETCH(int, wide);
        QFETCH(int, tall);
        QFETCH(bool, titles);
        QFETCH(bool, headings);
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setText(engine::parseRangeRef("A1:T300"), "x");
        s->setRowHeight(1, 6, 40);
        s->updatePageSetup([&](engine::PageSetup& setup) {
            setup.fitToPage = true;
            setup.fitToPagesWide = wide;
            setup.fitToPagesTall = tall;
        });
        engine::PrintSettings print;
        if (titles) print.titleRows = std::pair(1, 6);
        print.headings = headings;
        s->loadPrintSettings(print);
        const sheetprint::SheetGeometry g(*s, 1, 1);
        const auto plan = sheetprint::planPages(*s, g, kRoom);
        int across = 0, down = 0;
        for (const auto& p : plan.pages) {
            across += p.cells.top == 1;
            down += p.cells.left == 1;
            const double titleHeight = p.titleRows ? g.y(7) - g.y(1) : 0;
            const QSizeF used = (QSizeF(g.x(p.cells.right + 1) - g.x(p.cells.left),
                                        g.y(p.cells.bottom + 1) - g.y(p.cells.top) + titleHeight) +
                                 plan.headings) *
                                plan.scale;
            QVERIFY2(used.width() <= kRoom.width() + 1e-6 && used.height() <= kRoom.height() + 1e-6,
                     qPrintable(QString("%1 x %2").arg(used.width()).arg(used.height())));
        }
        QVERIFY2(across <= wide && (tall == 0 || down <= tall),
                 qPrintable(QString("%1 across, %2 down").arg(across).arg(down)));
        // A proportional scale over the whole, less a row's or column's worth per page.
        const double whole = (tall ? (g.y(301) + (titles ? (tall - 1) * (g.y(7) - g.y(1)) : 0) +
                                      tall * plan.headings.height()) /
                                         (kRoom.height() * tall)
                                   : 0);
        const double least =
            1 / std::max(whole, (g.x(21) + plan.headings.width() * wide) / (kRoom.width() * wide));
        QVERIFY2(plan.scale > least * 0.9 && plan.scale <= least + 1e-9,
                 qPrintable(QString("scale %1, proportional %2").arg(plan.scale).arg(least)));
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

    // Headings: a letter over each column of the page (titles first), a number beside each
    // row, in ruled boxes the size of their column or row; a hidden column gets none.
    void headingsPainted() {
        sheetprint::installFontSubstitutes();
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        s->setColumnHidden(3, true);
        engine::PrintSettings print;
        print.headings = true;
        s->loadPrintSettings(print);
        const QSizeF band = sheetprint::headingSize(*s, 1200);
        const sheetprint::SheetGeometry g(*s, 1, 1);
        QVERIFY(band.width() > QFontMetricsF(sheetprint::cellFont(s->styles(), s->styleAt(1, 1)))
                                   .horizontalAdvance(QStringLiteral("1200")));
        QCOMPARE(band.height(), static_cast<double>(g.y(2) - g.y(1)));
        QImage image(600, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        // Title column A, then B:D (C hidden); rows 10:11.
        sheetprint::paintHeadings(p, *s, g, {{1, 1}, {2, 4}}, {{10, 11}}, band);
        p.end();
        const auto inkIn = [&](QRectF r) {
            int ink = 0;
            for (int y = static_cast<int>(r.top()) + 2; y < r.bottom() - 2; ++y)
                for (int x = static_cast<int>(r.left()) + 2; x < r.right() - 2; ++x)
                    ink += qGray(image.pixel(x, y)) < 128;
            return ink;
        };
        const double w = g.x(2) - g.x(1), h = band.height();
        // A, B, D side by side after the corner; then the rows' numbers under it.
        for (int k = 0; k < 3; ++k)
            QVERIFY2(inkIn(QRectF(band.width() + k * w, 0, w, h)) > 5,
                     qPrintable(QString::number(k)));
        QCOMPARE(inkIn(QRectF(band.width() + 3 * w, 0, w, h)), 0);
        for (int k = 0; k < 2; ++k) QVERIFY(inkIn(QRectF(0, h + k * h, band.width(), h)) > 5);
        QCOMPARE(inkIn(QRectF(0, 0, band.width(), h)), 0);  // the corner is empty
        // The box edges: below the letters and right of the numbers.
        QVERIFY(qGray(image.pixel(static_cast<int>(band.width() + w / 2), static_cast<int>(h))) <
                128);
        QVERIFY(qGray(image.pixel(static_cast<int>(band.width()), static_cast<int>(h * 1.5))) <
                128);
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
