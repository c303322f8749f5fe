// Pictures decoded once and kept while their workbook lives; shapes and charts drawn plain.
#include "sheetprint/drawn_objects.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "engine/xlsx/memory_budget.h"
#include "sheetprint/metafile.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

namespace {
// Decoded pictures by their stored bytes, as many as fit a quarter of the memory budget
// (64 pictures of 4000 x 4000 took 4 GB): the oldest go first. A weak pointer, so that a
// closed workbook's pictures are let go and a new one at the same address never matches an
// old entry. A picture larger than the whole bound is not decoded: it is said once on
// standard error, and its frame stands for it.
class PictureCache {
public:
    const QImage& image(const std::shared_ptr<const std::string>& bytes, const QString& what) {
        std::erase_if(entries_, [](const Entry& e) { return e.bytes.expired(); });
        for (const Entry& e : entries_)
            if (e.bytes.lock() == bytes) return e.image;
        const std::size_t bound = engine::xlsx::MemoryBudget::defaultBytes() / 4;
        QImage decoded;
        if (isMetafile(*bytes)) {
            decoded = metafileImage(*bytes);
        } else {
            QByteArray data = QByteArray::fromRawData(
                bytes->data(),
                static_cast<qsizetype>(std::min<std::size_t>(bytes->size(), INT32_MAX)));
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            const double pixels = size.isValid() ? double(size.width()) * size.height() : 0;
            if (pixels * 4 > double(bound)) {
                qWarning().noquote() << QStringLiteral(
                                            "%1は %2 x %3 と大きすぎるため、枠だけを描きます "
                                            "(a picture too large to decode)")
                                            .arg(what)
                                            .arg(size.width())
                                            .arg(size.height());
            } else {
                reader.setAllocationLimit(static_cast<int>(std::max<std::size_t>(1, bound >> 20)));
                decoded = reader.read();
            }
        }
        const std::size_t cost = decoded.sizeInBytes() > 0 ? std::size_t(decoded.sizeInBytes()) : 0;
        std::size_t kept = cost;
        for (const Entry& e : entries_) kept += e.cost;
        while (!entries_.empty() && (kept > bound || entries_.size() >= kMaxEntries)) {
            kept -= entries_.front().cost;
            entries_.erase(entries_.begin());
        }
        entries_.push_back({bytes, std::move(decoded), cost});
        return entries_.back().image;
    }

private:
    struct Entry {
        std::weak_ptr<const std::string> bytes;
        QImage image;  // null: not decoded
        std::size_t cost = 0;
    };
    static constexpr std::size_t kMaxEntries = 64;
    std::vector<Entry> entries_;
};

PictureCache& pictures() {
    thread_local PictureCache cache;
    return cache;
}

// A picture as a message names it: its sheet and its place among the sheet's objects.
QString pictureName(const engine::Worksheet& s, const engine::DrawnObject& o) {
    const auto& all = s.drawnObjects();
    const auto place = &o - all.data() + 1;
    return QStringLiteral("「%1」の %2 番目の図").arg(QString::fromStdString(s.name())).arg(place);
}

QRectF boxOf(const engine::DrawnObject& o, const PlacePoint& place) {
    return QRectF(place(shapePoint(o.left, o.top)),
                  place(shapePoint(o.left + o.width, o.top + o.height)));
}

// Text in `box` at the sheet's own size, scaled with the box (a zoomed view).
void drawTextIn(QPainter& p, const engine::DrawnObject& o, const QRectF& box, int flags,
                const QMarginsF& insets) {
    const QRectF own(QPointF(0, 0), shapePoint(o.width, o.height));
    p.save();
    p.translate(box.topLeft());
    if (own.width() > 0 && own.height() > 0)
        p.scale(box.width() / own.width(), box.height() / own.height());
    p.drawText(own.marginsRemoved(insets), flags, QString::fromStdString(o.text));
    p.restore();
}

// What stands for a picture that cannot be shown: a grey frame crossed, as the
// spreadsheets show a missing picture.
void paintPlaceholder(QPainter& p, const QRectF& box) {
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topRight());
}

QFont defaultFont(const engine::Worksheet& s, double points) {
    QFont f = cellFont(s.styles(), s.styles().at(0));
    f.setPointSizeF(points);
    return f;
}
}  // namespace

void paintDrawnObjects(QPainter& p, const engine::Worksheet& s, QPointF origin) {
    paintDrawnObjects(p, s, [origin](QPointF at) { return origin + at; });
}

void paintDrawnObjects(QPainter& p, const engine::Worksheet& s, const PlacePoint& place) {
    if (s.drawnObjects().empty()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const engine::DrawnObject& o : s.drawnObjects()) {
        const QRectF box = boxOf(o, place);
        if (p.hasClipping() && !p.clipBoundingRect().intersects(box)) continue;  // not in sight
        switch (o.kind) {
            case engine::DrawnObject::Kind::Picture: {
                const QImage& image =
                    o.picture ? pictures().image(o.picture, pictureName(s, o)) : QImage();
                if (image.isNull())
                    paintPlaceholder(p, box);
                else
                    p.drawImage(box, image);
                break;
            }
            case engine::DrawnObject::Kind::Shape:
                p.setPen(o.line ? QPen(rgbColour(*o.line), 1) : QPen(Qt::NoPen));
                p.setBrush(o.fill ? QBrush(rgbColour(*o.fill)) : QBrush(Qt::NoBrush));
                p.drawRect(box);
                if (!o.text.empty()) {
                    // The text box's default insets: 0.1 inch across, 0.05 inch down.
                    p.setFont(defaultFont(s, 11));
                    p.setPen(Qt::black);
                    drawTextIn(p, o, box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                               QMarginsF(9.6, 4.8, 9.6, 4.8));
                }
                break;
            case engine::DrawnObject::Kind::Chart:
                p.setPen(QPen(QColor(0xD9, 0xD9, 0xD9), 1));
                p.setBrush(Qt::white);
                p.drawRect(box);
                if (!o.text.empty()) {
                    QFont f = defaultFont(s, 14);
                    p.setFont(f);
                    p.setPen(QColor(0x59, 0x59, 0x59));
                    drawTextIn(p, o, box, Qt::AlignHCenter | Qt::AlignTop, QMarginsF(4, 6, 4, 4));
                }
                break;
            case engine::DrawnObject::Kind::Other:
                p.setPen(QPen(QColor(0xBF, 0xBF, 0xBF), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
                break;
        }
    }
    p.restore();
}

}  // namespace sheetprint
