// Pictures, shapes and charts of a sheet's drawing, painted where their anchors put them:
// on paper, in the window after a scroll, and in the area printing covers; a picture that
// cannot be decoded shows as a crossed frame.
#include <QBuffer>
#include <QScrollBar>
#include <QtTest>

#include "engine/workbook.h"
#include "sheetprint/metafile.h"
#include "sheetprint/page_plan.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"

namespace {
std::shared_ptr<const std::string> pngOf(const QColor& colour, int side = 8) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<const std::string>(bytes.constData(), std::size_t(bytes.size()));
}

// Puts the picture's top left corner on that of the cell, with rows and columns counted from 1.
// Its size is fixed at 60 by 45 in the sheet's units, whatever the image measures.
engine::DrawnObject pictureAt(const engine::Worksheet& s, int row, int col,
                              std::shared_ptr<const std::string> bytes) {
    engine::DrawnObject o;
    o.kind = engine::DrawnObject::Kind::Picture;
    o.left = s.columnLeft(col);
    o.top = s.rowTop(row);
    o.width = 60;
    o.height = 45;
    o.picture = std::move(bytes);
    return o;
}

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

// A small enhanced metafile, as office programs paste one: a 100 x 100 frame (2.645 cm)
// holding a red rectangle over most of it.
std::string redRectangleEmf() {
    std::string out;
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    const auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    const auto rect = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        u32(a), u32(b), u32(c), u32(d);
    };
    u32(1), u32(88), rect(0, 0, 99, 99), rect(0, 0, 2645, 2645);  // EMR_HEADER
    u32(0x464D4520), u32(0x10000), u32(168), u32(5), u16(2), u16(0);
    u32(0), u32(0), u32(0), u32(1024), u32(768), u32(320), u32(240);
    u32(39), u32(24), u32(1), u32(0), u32(0x000000FF), u32(0);  // a solid red brush
    u32(37), u32(12), u32(1);                                   // selected
    u32(43), u32(24), rect(5, 5, 95, 95);                       // EMR_RECTANGLE
    u32(14), u32(20), u32(0), u32(16), u32(20);                 // EMR_EOF
    return out;
}
}  // namespace

class TestDrawnObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sheetprint::installFontSubstitutes(); }

    // An EMF picture is drawn (a WMF is known for one, and drawn where the system can).
    void metafiles() {
        const std::string emf = redRectangleEmf();
        QCOMPARE(emf.size(), std::size_t(168));
        QVERIFY(sheetprint::isMetafile(emf));
        const QImage image = sheetprint::metafileImage(emf);
        QCOMPARE(image.size(), QSize(100, 100));
        QVERIFY(isRed(image.pixelColor(50, 50)));
        QVERIFY(!isRed(image.pixelColor(1, 1)));
        QVERIFY(sheetprint::isMetafile(std::string("\xD7\xCD\xC6\x9A") + std::string(40, '\0')));
        QVERIFY(!sheetprint::isMetafile(*pngOf(Qt::red)));
    }

    void printedWhereAnchored() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        std::vector<engine::DrawnObject> objects{pictureAt(*s, 3, 3, pngOf(Qt::red)),
                                                 pictureAt(*s, 3, 8, pngOf(Qt::red))};
        // Keeps the second object's place and size and swaps only its bytes for some that no image
        // format matches.
        objects[1].picture = std::make_shared<const std::string>("not a picture");
        s->loadDrawnObjects(objects);
        const engine::CellRect area = sheetprint::usedArea(*s);
        // No cell has been filled, so the area can only come from the two objects.
        QVERIFY(area.right >= 8 && area.bottom >= 5);
        // Geometry and image reach a row and a column past the area, which leaves room for the
        // probes just outside the picture.
        const sheetprint::SheetGeometry g(*s, area.bottom + 1, area.right + 1);
        QImage page(g.x(area.right + 2), g.y(area.bottom + 2), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        sheetprint::paintArea(p, *s, area);
        p.end();
        const QRectF box(sheetprint::shapePoint(objects[0].left, objects[0].top),
                         sheetprint::shapePoint(objects[0].left + 60, objects[0].top + 45));
        QVERIFY(isRed(page.pixelColor(box.center().toPoint())));
        // Probing 2 pixels inside one corner and 3 pixels outside two opposite ones catches a
        // picture that is shifted or wrongly scaled, which the centre alone would not.
        QVERIFY(isRed(page.pixelColor((box.topLeft() + QPointF(2, 2)).toPoint())));
        QVERIFY(!isRed(page.pixelColor((box.topLeft() - QPointF(3, 3)).toPoint())));
        QVERIFY(!isRed(page.pixelColor((box.bottomRight() + QPointF(3, 3)).toPoint())));
        // The undecodable one: a grey cross through its box, nothing red.
        const QRectF broken(sheetprint::shapePoint(objects[1].left, objects[1].top),
                            sheetprint::shapePoint(objects[1].left + 60, objects[1].top + 45));
        // The two strokes of the cross meet at the centre, so that pixel must be darker than the
        // white page.
        const QColor centre = page.pixelColor(broken.center().toPoint());
        QVERIFY2(qGray(centre.rgb()) < 200 && !isRed(centre), qPrintable(centre.name()));
    }

    // Decoded pictures are kept within a quarter of the memory budget: pictures that fit
    // it are drawn, the older let go for the newer; one larger than all of it is named on
    // standard error and drawn as its frame, never decoded.
    void picturesWithinTheBudget() {
        qputenv("TARVELO_MEMORY_BUDGET_MB", "64");  // 16 MB of pictures
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        const std::vector<engine::DrawnObject> objects{pictureAt(*s, 3, 3, pngOf(Qt::red, 1500)),
                                                       pictureAt(*s, 3, 8, pngOf(Qt::red, 1500)),
                                                       pictureAt(*s, 9, 3, pngOf(Qt::red, 2500))};
        s->loadDrawnObjects(objects);
        const engine::CellRect area = sheetprint::usedArea(*s);
        const sheetprint::SheetGeometry g(*s, area.bottom + 1, area.right + 1);
        QImage page(g.x(area.right + 2), g.y(area.bottom + 2), QImage::Format_RGB32);
        page.fill(Qt::white);
        QTest::ignoreMessage(
            QtWarningMsg,
            "「Sheet1」の 3 番目の図は 2500 x 2500 と大きすぎるため、枠だけを描きます "
            "(a picture too large to decode)");
        QPainter p(&page);
        sheetprint::paintArea(p, *s, area);
        p.end();
        qunsetenv("TARVELO_MEMORY_BUDGET_MB");
        const auto centre = [&](const engine::DrawnObject& o) {
            return page.pixelColor(QRectF(sheetprint::shapePoint(o.left, o.top),
                                          sheetprint::shapePoint(o.left + 60, o.top + 45))
                                       .center()
                                       .toPoint());
        };
        QVERIFY(isRed(centre(objects[0])));
        QVERIFY(isRed(centre(objects[1])));
        QVERIFY2(!isRed(centre(objects[2])) && qGray(centre(objects[2]).rgb()) < 200,
                 qPrintable(centre(objects[2]).name()));
    }

    void shownInTheWindowAfterAScroll() {
        engine::Workbook wb("Book1", 1);
        auto s = wb.sheet(1);
        // A text far from the picture enlarges the used area, so that the view has somewhere to
        // scroll to.
        s->setText(engine::CellRect{300, 40, 300, 40}, "x");
        s->loadDrawnObjects({pictureAt(*s, 40, 4, pngOf(Qt::red))});
        // Declared before the view, which holds a pointer to it, so that it is destroyed after the
        // view.
        QUndoStack undo;
        sheetview::SheetView view(s, &undo);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCoreApplication::processEvents();
        const QImage image = view.viewport()->grab().toImage();
        // The view counts from 0, so row 40 and column 4 are 39 and 3 here. The positions already
        // include the scroll, and 20 pixels in from the corner lies within the picture.
        const QPoint at(view.columnViewportPosition(3) + 20, view.rowViewportPosition(39) + 20);
        // Fails here if the scroll did not bring the picture into sight, rather than on a pixel
        // outside the image.
        QVERIFY(image.rect().contains(at));
        QVERIFY2(isRed(image.pixelColor(at)), qPrintable(image.pixelColor(at).name()));
    }
};

QTEST_MAIN(TestDrawnObjects)
#include "tst_drawn_objects.moc"
