// Cell and shape painting shared by the window and printing (borders: cell_borders.cpp).
#include "sheetprint/sheet_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "core/palette.h"
#include "engine/geometry.h"
#include "sheetprint/cell_borders.h"
#include "sheetprint/conditional_formats.h"
#include "sheetprint/drawn_objects.h"

namespace sheetprint {

using engine::BorderStyle;
using engine::CellStyle;

void installFontSubstitutes() {
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
}

int rowPixels(double points) {
    return static_cast<int>(std::lround(points / engine::geometry::kPointsPerPixel));
}

SheetGeometry::SheetGeometry(const engine::Worksheet& sheet, int rows, int columns)
    : sheet_(&sheet),
      rows_(std::clamp(rows, 0, engine::kMaxRows)),
      columns_(std::clamp(columns, 0, engine::kMaxColumns)) {
    x_.reserve(static_cast<std::size_t>(columns_) + 1);
    y_.reserve(static_cast<std::size_t>(rows_) + 1);
    x(columns_ + 1);
    y(rows_ + 1);
}

int SheetGeometry::edge(std::vector<int>& edges, int index, int last, bool columns) const {
    index = std::clamp(index, 1, last + 1);
    const auto need = static_cast<std::size_t>(index);
    if (edges.empty()) edges.push_back(0);
    while (edges.size() < need) {
        const int k = static_cast<int>(edges.size());  // the column or row before the edge
        edges.push_back(edges.back() +
                        (columns ? sheet_->columnPixels(k) : rowPixels(sheet_->rowHeight(k))));
    }
    return edges[need - 1];
}

int SheetGeometry::at(std::vector<int>& edges, double px, int last, bool columns) const {
    // The edges summed past the position, then the last one at or before it.
    while (static_cast<int>(edges.size()) <= last && (edges.empty() || edges.back() <= px))
        edge(edges, static_cast<int>(edges.size()) + 1, last, columns);
    const auto it =
        std::upper_bound(edges.begin(), edges.end(), px, [](double v, int e) { return v < e; });
    return std::clamp(static_cast<int>(it - edges.begin()), 1, last);
}

QRect SheetGeometry::cellRect(int row, int col) const {
    return QRect(QPoint(x(col), y(row)), QPoint(x(col + 1) - 1, y(row + 1) - 1));
}

QRect SheetGeometry::areaRect(const engine::CellRect& r) const {
    return QRect(QPoint(x(r.left), y(r.top)), QPoint(x(r.right + 1) - 1, y(r.bottom + 1) - 1));
}

QColor paletteColour(int index) {
    if (!core::isPaletteIndex(index)) return Qt::black;
    return rgbColour(core::paletteRgb(index));
}

QColor rgbColour(std::uint32_t rgb) {
    return QColor::fromRgb(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                           static_cast<int>(rgb & 0xFF));
}

namespace {
// Fonts and text widths, looked up once: a sheet has few fonts and the same texts (days,
// weekdays) over and over, and a font's look-up by name walks the font database.
class TextCache {
public:
    const QFont& font(const std::string& family, double size) {
        if (fonts_.size() > kMaxEntries) fonts_.clear();
        auto [it, added] = fonts_.try_emplace({family, size});
        if (added) {
            it->second = QFont(QString::fromStdString(family));
            it->second.setPointSizeF(size);
            // No ligatures, as a spreadsheet shows cell text (and a PDF's text copies out
            // whole: "http" came out of it as "h p"). Scripts that need shaping still get it.
            it->second.setStyleStrategy(QFont::PreferNoShaping);
        }
        return it->second;
    }
    double width(const QFont& f, const QString& text) {
        if (widths_.size() > kMaxEntries) widths_.clear();
        // What sets a text's width, without QFont::key(), which writes the whole font out
        // as text on every call (most of a repaint's time went there).
        WidthKey key{f.family(), f.pointSizeF(), f.weight(), f.italic(), text};
        auto [it, added] = widths_.try_emplace(std::move(key));
        if (added) it->second = QFontMetricsF(f).horizontalAdvance(text);
        return it->second;
    }

private:
    struct WidthKey {
        QString family;
        double size;
        int weight;
        bool italic;
        QString text;
        friend bool operator<(const WidthKey& a, const WidthKey& b) {
            return std::tie(a.text, a.size, a.weight, a.italic, a.family) <
                   std::tie(b.text, b.size, b.weight, b.italic, b.family);
        }
    };
    static constexpr std::size_t kMaxEntries = 4096;  // a window open for days stays small
    std::map<std::pair<std::string, double>, QFont> fonts_;
    std::map<WidthKey, double> widths_;
};

// Painting happens on the thread that owns the painter; each such thread has its cache.
TextCache& textCache() {
    thread_local TextCache cache;
    return cache;
}
}  // namespace

QFont cellFont(const engine::StyleBook& book, const CellStyle& style) {
    const QFont& plain = textCache().font(book.fontNames().at(style.fontName), style.fontSize);
    const engine::FormatLook* look = book.look(style);
    if (!look || !(look->bold || look->italic || look->underline || look->strike)) return plain;
    QFont f = plain;
    f.setBold(look->bold);
    f.setItalic(look->italic);
    f.setUnderline(look->underline);
    f.setStrikeOut(look->strike);
    return f;
}

// A colour the model holds as a palette index: the file's exact colour while the index is
// still the one read with it, else the palette's.
namespace {
std::optional<QColor> shownColour(std::int16_t index, std::int16_t indexAsRead,
                                  const std::optional<std::uint32_t>& exact, bool fromFile) {
    if (fromFile && index == indexAsRead) {
        if (exact) return rgbColour(*exact);
        if (!index) return std::nullopt;
    }
    if (core::isPaletteIndex(index)) return paletteColour(index);
    return std::nullopt;
}
}  // namespace

std::optional<QColor> fillColour(const engine::StyleBook& book, const CellStyle& style) {
    const engine::FormatLook* look = book.look(style);
    return shownColour(style.fillColor, look ? look->asRead.fillColor : std::int16_t{0},
                       look ? look->fillRgb : std::nullopt, look != nullptr);
}

QColor fontColour(const engine::StyleBook& book, const CellStyle& style) {
    const engine::FormatLook* look = book.look(style);
    return shownColour(style.fontColor, look ? look->asRead.fontColor : std::int16_t{0},
                       look ? look->fontRgb : std::nullopt, look != nullptr)
        .value_or(QColor(Qt::black));
}

const engine::CellRect* mergeAt(const engine::Worksheet& sheet, int row, int col) {
    for (const auto& m : sheet.merges())
        if (m.contains(row, col)) return &m;
    return nullptr;
}

void paintFill(QPainter& p, const QRect& rect, const engine::StyleBook& book,
               const CellStyle& style) {
    if (const auto colour = fillColour(book, style)) p.fillRect(rect, *colour);
}

namespace {
bool isNumber(const engine::Worksheet& s, int row, int col) {
    const engine::Cell* c = s.find(row, col);
    return c && c->kind == engine::ValueKind::Number;
}

bool isEmptyCell(const engine::Worksheet& s, int row, int col) {
    const engine::Cell* c = s.find(row, col);
    return !c || c->kind == engine::ValueKind::Empty;
}

Qt::Alignment alignmentOf(const CellStyle& s, bool number) {
    Qt::Alignment a;
    switch (s.horizontal) {
        case engine::HAlign::Center:
        case engine::HAlign::CenterAcross:
        case engine::HAlign::Distributed: a = Qt::AlignHCenter; break;
        case engine::HAlign::Right: a = Qt::AlignRight; break;
        case engine::HAlign::General: a = number ? Qt::AlignRight : Qt::AlignLeft; break;
        default: a = Qt::AlignLeft; break;
    }
    switch (s.vertical) {
        case engine::VAlign::Top: a |= Qt::AlignTop; break;
        case engine::VAlign::Bottom: a |= Qt::AlignBottom; break;
        default: a |= Qt::AlignVCenter; break;
    }
    return a;
}

constexpr double kIndentPx = 9;  // one indent level

bool isCentred(const CellStyle& st) {
    return st.horizontal == engine::HAlign::Center || st.horizontal == engine::HAlign::CenterAcross;
}

// Text runs on only when it is not a number, not shrunk, not merged, and aligned left,
// right or centred.
bool mayRunOn(const engine::Worksheet& s, const CellStyle& st, int row, int col) {
    if (st.shrinkToFit || isNumber(s, row, col) || mergeAt(s, row, col)) return false;
    if (const engine::FormatLook* look = s.styles().look(st);
        look && (look->wrap || look->rotation))
        return false;  // wrapped or turned text keeps to its cell
    return st.horizontal == engine::HAlign::General || st.horizontal == engine::HAlign::Left ||
           st.horizontal == engine::HAlign::Right || isCentred(st);
}

// An empty cell outside any merge, that a neighbour's text may run over.
bool isOpen(const engine::Worksheet& s, int row, int col, int lastColumn) {
    return col >= 1 && col <= lastColumn && isEmptyCell(s, row, col) && !mergeAt(s, row, col);
}

// A run's font: the cell's, with what the run changes.
QFont runFont(const QFont& cell, const engine::TextRun& run, double scale) {
    QFont f =
        run.fontName ? textCache().font(*run.fontName, run.size.value_or(cell.pointSizeF())) : cell;
    f.setPointSizeF(std::max(1.0, run.size.value_or(cell.pointSizeF()) * scale));
    f.setBold(run.bold.value_or(cell.bold()));
    f.setItalic(run.italic.value_or(cell.italic()));
    f.setUnderline(run.underline.value_or(cell.underline()));
    f.setStrikeOut(run.strike.value_or(cell.strikeOut()));
    return f;
}

// Rich text laid out in lines (one unless `wrapWidth` > 0), each run in its font and
// colour; the lines stand from (0, 0) down, each at its left edge.
void layOutRuns(QTextLayout& layout, const engine::RichText& runs, const QFont& cell,
                const QColor& colour, double scale, double wrapWidth) {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : runs) {
        const QString part = QString::fromStdString(run.text);
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(text.size());
        range.length = static_cast<int>(part.size());
        range.format.setFont(runFont(cell, run, scale));
        range.format.setForeground(run.rgb ? rgbColour(*run.rgb) : colour);
        formats.append(range);
        text += part;
    }
    QFont base = cell;
    base.setPointSizeF(std::max(1.0, cell.pointSizeF() * scale));
    // A line feed in a run breaks the line of a wrapped cell (a text layout breaks only at
    // a line separator); a CR before it takes no room.
    if (wrapWidth > 0)
        for (QChar& c : text) {
            if (c == u'\n')
                c = QChar::LineSeparator;
            else if (c == u'\r')
                c = QChar(0x200B);
        }
    layout.setText(text);
    layout.setFont(base);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (wrapWidth > 0) line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

double runsWidth(const engine::RichText& runs, const QFont& cell) {
    QTextLayout layout;
    layOutRuns(layout, runs, cell, Qt::black, 1, 0);
    return layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
}

double textWidth(const engine::Worksheet& s, int row, int col) {
    const CellStyle& st = s.styleAt(row, col);
    if (const engine::RichText* runs = s.richText(row, col))
        return runsWidth(*runs, cellFont(s.styles(), st));
    return textCache().width(cellFont(s.styles(), st),
                             QString::fromStdString(s.displayText(row, col)));
}
}  // namespace

QRect textRoom(const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
               int lastColumn) {
    QRect room = g.cellRect(row, col);
    if (isEmptyCell(s, row, col)) return room;
    const CellStyle& st = s.styleAt(row, col);
    if (!mayRunOn(s, st, row, col)) return room;
    const engine::FormatLook* look = s.styles().look(st);
    const double need = textWidth(s, row, col) + 4 + (look ? look->indent * kIndentPx : 0);
    if (need <= room.width()) return room;
    if (isCentred(st)) {
        // Half of what is missing on each side: the text stays centred on its cell, and a
        // side that meets a filled cell cuts it there.
        const double half = (need - room.width()) / 2;
        const int left = room.left(), right = room.right();
        for (int c = col - 1; left - room.left() < half && isOpen(s, row, c, lastColumn); --c)
            room.setLeft(g.x(c));
        for (int c = col + 1; room.right() - right < half && isOpen(s, row, c, lastColumn); ++c)
            room.setRight(g.x(c + 1) - 1);
    } else if (st.horizontal == engine::HAlign::Right) {
        for (int c = col - 1; room.width() < need && isOpen(s, row, c, lastColumn); --c)
            room.setLeft(g.x(c));
    } else {
        for (int c = col + 1; room.width() < need && isOpen(s, row, c, lastColumn); ++c)
            room.setRight(g.x(c + 1) - 1);
    }
    return room;
}

int textSource(const engine::Worksheet& s, const SheetGeometry& g, int row, int col,
               int lastColumn) {
    if (!isEmptyCell(s, row, col)) return 0;
    constexpr int kReach = 16;  // how far a label is looked for
    for (int c = col - 1; c >= std::max(1, col - kReach); --c)
        if (!isEmptyCell(s, row, c)) {
            if (textRoom(s, g, row, c, lastColumn).right() >= g.x(col)) return c;
            break;
        }
    for (int c = col + 1; c <= std::min(lastColumn, col + kReach); ++c)
        if (!isEmptyCell(s, row, c)) {
            if (textRoom(s, g, row, c, lastColumn).left() <= g.x(col + 1) - 1) return c;
            break;
        }
    return 0;
}

namespace {
// A General number in fewer characters, the fewest lost that `fits`: plain while it can
// be, else as 1.2E+16; empty when nothing fits.
QString fittedGeneral(double v, const std::function<bool(const QString&)>& fits) {
    for (int chars = 10; chars >= 1; --chars) {
        const QString t = QString::fromStdString(engine::generalText(v, chars));
        if (!t.startsWith(u'#') && fits(t)) return t;
    }
    return {};
}

// A number's width as the spreadsheet measures it against its column: a digit of the
// workbook's default font as wide as the column unit's digit, whatever font stands in for
// it here (IPAPGothic's digits are wider than the 8 pixels ＭＳ Ｐゴシック's are).
double numberWidth(const engine::Worksheet& s, const QFont& f, const QString& text) {
    const QFont standard = cellFont(s.styles(), engine::CellStyle{});
    const double digit = textCache().width(standard, QStringLiteral("0"));
    const double unit = s.metrics().digitPx;
    return textCache().width(f, text) * (digit > 0 ? unit / digit : 1.0);
}

// A fill (*x in the code): x repeated where it stands until the text fills `room` pixels.
QString filled(const engine::FormattedValue& v, const QFont& f, double room) {
    const QString before = QString::fromStdString(v.text.substr(0, v.fillAt));
    const QString after = QString::fromStdString(v.text.substr(v.fillAt));
    const QString fill = QString::fromStdString(v.fill);
    const double one = textCache().width(f, fill);
    if (one <= 0) return before + after;
    const double left = room - textCache().width(f, before + after);
    const int times = std::max(0, static_cast<int>(left / one));
    return before + fill.repeated(times) + after;
}

// Wrapped or turned text, inside its cell.
void paintLaidOut(QPainter& p, const engine::FormatLook& look, QString text, int flags,
                  QRectF inner, const QRect& cell) {
    p.save();
    p.setClipRect(cell, Qt::IntersectClip);
    if (look.indent) inner.setLeft(inner.left() + look.indent * kIndentPx);
    if (look.wrap) flags = (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap;
    if (look.rotation == 255) {
        // Stacked: one character under another.
        QString stacked;
        for (qsizetype i = 0; i < text.size(); ++i)
            stacked += (i ? QStringLiteral("\n") : QString()) + text[i];
        text = stacked;
        flags = (flags & ~(Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignRight)) | Qt::AlignHCenter;
        p.drawText(inner, flags, text);
    } else if (look.rotation) {
        // 1..90 turns the text up by that many degrees; 91..180 down by the excess over 90.
        const double degrees = look.rotation <= 90 ? -look.rotation : look.rotation - 90;
        p.translate(inner.center());
        p.rotate(degrees);
        const bool upright = std::abs(std::abs(degrees) - 90) < 1;
        const QSizeF size = upright ? inner.size().transposed() : inner.size();
        p.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
                   flags | Qt::TextDontClip, text);
    } else {
        p.drawText(inner, flags, text);
    }
    p.restore();
}
// Rich text: as plain text is laid out (alignment, spill into `room`, wrap, indent,
// shrink), each run in its own font and colour.
void paintRuns(QPainter& p, const engine::RichText& runs, const QFont& f, const QColor& colour,
               int flags, QRectF inner, const QRect& cell, const QRect& room,
               const engine::FormatLook& look, bool shrink) {
    if (look.indent) {
        if (flags & Qt::AlignRight)
            inner.setRight(inner.right() - look.indent * kIndentPx);
        else
            inner.setLeft(inner.left() + look.indent * kIndentPx);
    }
    double scale = 1;
    if (shrink && !look.wrap) {
        const double width = runsWidth(runs, f);
        if (width > inner.width() && width > 0) scale = inner.width() / width;
    }
    QTextLayout layout;
    layOutRuns(layout, runs, f, colour, scale, look.wrap ? inner.width() : 0);
    double height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) height += layout.lineAt(i).height();
    double top = inner.top() + (inner.height() - height) / 2;
    if (flags & Qt::AlignTop) top = inner.top();
    if (flags & Qt::AlignBottom) top = inner.bottom() - height;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        const double w = line.naturalTextWidth();
        double left = inner.left();
        if (flags & Qt::AlignHCenter) left = inner.center().x() - w / 2;
        if (flags & Qt::AlignRight) left = inner.right() - w;
        line.setPosition(QPointF(left, top + line.position().y()));
    }
    p.save();
    p.setClipRect(look.wrap ? cell : room, Qt::IntersectClip);
    layout.draw(&p, QPointF(0, 0));
    p.restore();
}
}  // namespace

namespace {
QString fittedText(const engine::Worksheet& s, int row, int col,
                   const engine::FormattedValue& shown, double width) {
    const CellStyle& st = s.styleAt(row, col);
    const QFont f = cellFont(s.styles(), st);
    if (shown.fillAt != std::string::npos) return filled(shown, f, width);
    QString text = QString::fromStdString(shown.text);
    if (!isNumber(s, row, col) || st.shrinkToFit || numberWidth(s, f, text) <= width) return text;
    // In the General format a number gives up digits first (as 1.2E+16); one that still
    // does not fit shows as a row of #.
    if (st.numberFormat == 0) {
        text = fittedGeneral(s.find(row, col)->number,
                             [&](const QString& t) { return numberWidth(s, f, t) <= width; });
        if (!text.isEmpty()) return text;
    }
    const double hash = std::max(1.0, textCache().width(f, QStringLiteral("#")));
    return QString(std::max(1, static_cast<int>(width / hash)), u'#');
}
}  // namespace

QString shownText(const engine::Worksheet& s, int row, int col, double width) {
    return fittedText(s, row, col, s.displayValue(row, col), width);
}

void paintText(QPainter& p, const engine::Worksheet& s, int row, int col, const QRect& rect,
               const QRect& room) {
    const QRectF inner = QRectF(rect).adjusted(2, 0, -2, 0);
    const engine::FormattedValue shown = s.displayValue(row, col);
    const QString text = fittedText(s, row, col, shown, inner.width());
    if (text.isEmpty()) return;
    const CellStyle& st = s.styleAt(row, col);
    QFont f = cellFont(s.styles(), st);
    const bool number = isNumber(s, row, col);
    const double width = textCache().width(f, text);
    if (st.shrinkToFit && width > inner.width() && width > 0)
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * inner.width() / width));
    const int colour = shown.colour;
    const ConditionalLook conditional = conditionalLook(s, row, col);
    if (conditional.bold) f.setBold(*conditional.bold);
    if (conditional.italic) f.setItalic(*conditional.italic);
    if (conditional.underline) f.setUnderline(*conditional.underline);
    if (conditional.strike) f.setStrikeOut(*conditional.strike);
    p.setFont(f);
    // A colour of the number format ([Red]) stands over the cell's own; a conditional
    // format's over both.
    const QColor own = core::isPaletteIndex(colour) ? rgbColour(core::paletteRgb(colour))
                                                    : fontColour(s.styles(), st);
    p.setPen(conditional.font ? *conditional.font : own);
    QRectF area = inner;
    int flags = static_cast<int>(alignmentOf(st, number)) | Qt::TextSingleLine;
    const engine::FormatLook* look = s.styles().look(st);
    if (const engine::RichText* runs = s.richText(row, col); runs && !(look && look->rotation)) {
        paintRuns(p, *runs, f, p.pen().color(), flags, inner, rect, room,
                  look ? *look : engine::FormatLook{}, st.shrinkToFit);
        return;
    }
    if (look && (look->wrap || look->rotation)) {
        paintLaidOut(p, *look, text, flags, inner, rect);
        return;
    }
    if (room != rect && isCentred(st))
        flags |= Qt::TextDontClip;  // centred on its cell, cut at the room's edges
    else if (room != rect)
        area = QRectF(room).adjusted(2, 0, -2, 0);
    if (look && look->indent) {
        // An indent level is about three spaces of the default font.
        const double indent = look->indent * kIndentPx;
        if (flags & Qt::AlignRight)
            area.setRight(area.right() - indent);
        else
            area.setLeft(area.left() + indent);
    }
    // A text whose line box lies inside its room needs no clip (a clip costs the page a
    // saved state and a path for each text).
    const QRectF box = QFontMetricsF(f).boundingRect(area, flags, text);
    if (QRectF(room).contains(box)) {
        p.drawText(area, flags, text);
        return;
    }
    p.save();
    p.setClipRect(room, Qt::IntersectClip);
    p.drawText(area, flags, text);
    p.restore();
}

QPointF shapePoint(double xPoints, double yPoints) {
    return {xPoints / engine::geometry::kPointsPerPixel,
            yPoints / engine::geometry::kPointsPerPixel};
}

void paintShapes(QPainter& p, const engine::Worksheet& s, QPointF origin, int selectedId) {
    paintShapes(
        p, s, [origin](QPointF at) { return origin + at; }, 1.0, selectedId);
}

void paintShapes(QPainter& p, const engine::Worksheet& s, const PlacePoint& place, double scale,
                 int selectedId) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& shape : s.shapes()) {
        const QColor colour = rgbColour(shape.rgb);
        const double w = std::max(1.0, shape.weight / engine::geometry::kPointsPerPixel * scale);
        const QPointF a = place(shapePoint(shape.x1, shape.y1));
        const QPointF b = place(shapePoint(shape.x2, shape.y2));
        if (shape.id == selectedId) {
            p.setPen(QPen(QColor(0x33, 0x99, 0xFF, 120), w + 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(a, b);
        }
        p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        drawArrowhead(p, shape.beginArrowhead, a, b, w, colour);
        drawArrowhead(p, shape.endArrowhead, b, a, w, colour);
    }
    p.restore();
}

void paintArea(QPainter& p, const engine::Worksheet& s, const engine::CellRect& area,
               bool gridLines) {
    const SheetGeometry g(s, area.bottom + 1, area.right + 1);
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            const engine::CellRect* m = mergeAt(s, r, c);
            if (m && (m->top != r || m->left != c)) continue;
            const QRect rect = m ? g.areaRect(*m) : g.cellRect(r, c);
            paintFill(p, rect, s.styles(), s.styleAt(r, c));
            paintConditionalFill(p, rect, conditionalLook(s, r, c));
        }
    if (gridLines) {
        p.save();
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
        const auto sameMerge = [&s](int r1, int c1, int r2, int c2) {
            const engine::CellRect* m = mergeAt(s, r1, c1);
            return m && m->contains(r2, c2);
        };
        for (int r = area.top; r <= area.bottom; ++r)
            for (int c = area.left; c <= area.right; ++c) {
                const QRect cell = g.cellRect(r, c);
                if (r == area.top)
                    p.drawLine(QPointF(cell.left(), cell.top()),
                               QPointF(cell.right() + 1, cell.top()));
                if (c == area.left)
                    p.drawLine(QPointF(cell.left(), cell.top()),
                               QPointF(cell.left(), cell.bottom() + 1));
                if (!sameMerge(r, c, r, c + 1))
                    p.drawLine(QPointF(cell.right() + 1, cell.top()),
                               QPointF(cell.right() + 1, cell.bottom() + 1));
                if (!sameMerge(r, c, r + 1, c))
                    p.drawLine(QPointF(cell.left(), cell.bottom() + 1),
                               QPointF(cell.right() + 1, cell.bottom() + 1));
            }
        p.restore();
    }
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            const engine::CellRect* m = mergeAt(s, r, c);
            if (m && (m->top != r || m->left != c)) continue;
            const QRect rect = m ? g.areaRect(*m) : g.cellRect(r, c);
            paintText(p, s, r, c, rect, m ? rect : textRoom(s, g, r, c, area.right));
        }
    // A text that begins left of the area (on the page before) and runs into it goes on
    // here, as the spreadsheet prints it; only what lies inside the area.
    if (area.left > 1) {
        const QRect inside = g.areaRect(area).adjusted(0, 0, 1, 1);
        for (int r = area.top; r <= area.bottom; ++r) {
            if (mergeAt(s, r, area.left)) continue;
            const int from = textSource(s, g, r, area.left, area.right);
            if (from <= 0 || from >= area.left || mergeAt(s, r, from)) continue;
            p.save();
            p.setClipRect(inside, Qt::IntersectClip);
            paintText(p, s, r, from, g.cellRect(r, from), textRoom(s, g, r, from, area.right));
            p.restore();
        }
    }
    paintAreaEdges(p, s, g, area);
    paintDrawnObjects(p, s, QPointF(0, 0));
    paintShapes(p, s, QPointF(0, 0));
}

}  // namespace sheetprint
