// Per-cell painting in view coordinates: the painter is moved so that the sheet's own
// pixel geometry lines up with the cell the view asks for.
#include "sheetview/cell_delegate.h"

#include <QPainter>
#include <algorithm>

#include "sheetprint/conditional_formats.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_view.h"

namespace sheetview {

namespace {
const QColor kGrid(0xD9, 0xD9, 0xD9);
}

CellDelegate::CellDelegate(SheetView* view) : QStyledItemDelegate(view), view_(view) {}

void CellDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const engine::Worksheet& s = *view_->sheet();
    const sheetprint::SheetGeometry& g = view_->geometryCache();
    const int row = index.row() + 1, col = index.column() + 1;
    const int lastColumn = g.columns();
    const engine::CellRect* merge = sheetprint::mergeAt(s, row, col);
    const engine::CellRect area = merge ? *merge : engine::cellRect(row, col);

    p->save();
    // Sheet pixels -> view pixels, the cell (or merge) scaled to the view's zoomed size.
    const QRect rect = g.areaRect(area);
    p->translate(option.rect.topLeft());
    if (rect.width() > 0 && rect.height() > 0)
        p->scale(static_cast<double>(option.rect.width()) / rect.width(),
                 static_cast<double>(option.rect.height()) / rect.height());
    p->translate(-rect.topLeft());
    const engine::CellStyle& style = s.styleAt(row, col);
    sheetprint::paintFill(*p, rect, s.styles(), style);
    const sheetprint::ConditionalLook conditional = sheetprint::conditionalLook(s, row, col);
    sheetprint::paintConditionalFill(*p, rect, conditional);

    if (!sheetprint::fillColour(s.styles(), style) && !conditional.fill) {
        p->setPen(kGrid);
        const QRect room = sheetprint::textRoom(s, g, row, col, lastColumn);
        const bool textCrossesRight =
            room.right() > rect.right() ||
            (sheetprint::textSource(s, g, row, col, lastColumn) &&
             sheetprint::textSource(s, g, row, area.right + 1, lastColumn)) ||
            sheetprint::textRoom(s, g, row, area.right + 1, lastColumn).left() <= rect.right();
        if (!textCrossesRight) p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }

    if (const int source = merge ? 0 : sheetprint::textSource(s, g, row, col, lastColumn)) {
        // Text from a neighbour runs over this empty cell: paint the part that lies here.
        p->save();
        p->setClipRect(rect);
        sheetprint::paintText(*p, s, row, source, g.cellRect(row, source),
                              sheetprint::textRoom(s, g, row, source, lastColumn));
        p->restore();
    } else {
        sheetprint::paintText(*p, s, row, col, rect,
                              merge ? rect : sheetprint::textRoom(s, g, row, col, lastColumn));
    }

    // Only the cells in sight: a merge may span the whole sheet.
    const engine::CellRect shown = view_->visibleCells();
    for (int r = std::max(area.top, shown.top); r <= std::min(area.bottom, shown.bottom); ++r)
        for (int c = std::max(area.left, shown.left); c <= std::min(area.right, shown.right); ++c)
            sheetprint::paintEdges(*p, s, g, r, c, c == lastColumn, r == g.rows());

    if (option.state & QStyle::State_Selected) p->fillRect(rect, QColor(0x33, 0x99, 0xFF, 50));
    // A frozen part never has the focus: the current cell is marked as the view has it.
    if ((option.state & QStyle::State_HasFocus) ||
        (index == view_->currentIndex() && view_->hasFocus())) {
        p->setPen(QPen(QColor(0x21, 0x73, 0x46), 2));
        p->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
    p->restore();
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    return QStyledItemDelegate::createEditor(view_->editorHost(index, parent), option, index);
}

}  // namespace sheetview
