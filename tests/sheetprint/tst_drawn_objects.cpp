// Pictures, shapes and charts of a sheet's drawing, painted where their anchors put them:
// on paper, in the window after a scroll, and in the area printing covers; a picture that
// cannot be decoded shows as a crossed frame.
#include <QBuffer>
#include <QScrollBar>
#include <QtTest>

#include "engine/workbook.h"
#include "sheetprint/page_plan.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"

namespace {
// Encodes a small image as a real PNG in memory, so that the painter has to decode it as it would
// a picture from a workbook.
std::shared_ptr<const std::string> pngOf(const QColor& colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The size is passed because PNG data contains zero bytes, at which a string built from the
    // pointer alone would end.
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

// Leaves some room around pure red for smoothing when the picture is scaled.
bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
}  // namespace

class TestDrawnObjects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sheetprint::installFontSubstitutes(); }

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
