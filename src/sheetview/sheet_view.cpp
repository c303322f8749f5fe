// The sheet view, its line shapes over the cells, and its keyboard and mouse rules.
#include "sheetview/sheet_view.h"

#include <QLineEdit>

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/geometry.h"
#include "sheetprint/drawn_objects.h"

#include "sheetview/cell_delegate.h"
#include "sheetview/edit_commands.h"

namespace sheetview {

namespace {
// Shows one worksheet as a zoomable grid with its drawings on top, and turns keys into edits on
// the undo stack. The sheet counts cells from 1 and measures in its own pixels, while Qt counts
// from 0 in zoomed viewport pixels; toViewport() maps points for both painting and hit tests. It
// reads the geometry that applyLayout() builds, so a change of size, zoom or layout has to go
// through applyLayout() first.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    // A segment of zero length has no direction; t = 0 then measures to its one point.
    double t = len2 > 0 ? ((p - a).x() * d.x() + (p - a).y() * d.y()) / len2 : 0;
    // Clamped so that a point beyond an end measures to that end: for (0,0)-(10,0) and p (13,4), t
    // goes from 1.3 to 1 and the distance is 5.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + d * t - p;
    return std::hypot(q.x(), q.y());
}
}  // namespace

SheetView::SheetView(std::shared_ptr<engine::Worksheet> sheet, QUndoStack* undo, QWidget* parent)
    : QTableView(parent), model_(new SheetModel(std::move(sheet), this)), undo_(undo) {
    setModel(model_);
    model_->editor = [this](int row, int col, const QString& text) {
        pushOwnEdit(new SetCellTextCommand(model_->sheet(), row, col, text));
    };
    setItemDelegate(new CellDelegate(this));
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setStyleSheet(QStringLiteral("QTableView{background:white;}"));
    connect(model_, &QAbstractItemModel::modelReset, this, &SheetView::applyLayout);
    applyLayout();
}

// The lines go on the viewport itself, after the cells of the same paint: a scroll moves
// the pixels already painted (lines with them) and paints only what comes into sight, so
// lines and cells cannot part. (A child widget over the viewport is moved by the scroll
// and drifted off its cells.)
void SheetView::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    QPainter p(viewport());
    QRegion clip = e->region();
    for (const FrozenPane* pane : panes_)
        if (pane) clip -= paneRect(pane->pane());
    p.setClipRegion(clip);
    paintObjects(p, Pane::Scrolled);
}

void SheetView::paintObjects(QPainter& p, Pane pane) const {
    const auto place = [this, pane](QPointF at) { return toViewport(at, pane); };
    sheetprint::paintDrawnObjects(p, *model_->sheet(), place);
    sheetprint::paintShapes(p, *model_->sheet(), place, zoom_ / 100.0, selectedShape_);
    paintSelection(p, pane);
}

// Finds the cell the point falls in and places it at the same fraction of that cell as shown.
// Scaling the whole coordinate by the zoom would drift, since each section is rounded: a 25-pixel
// column at 50 percent shows 13 wide, so a point 10 in lands 5.2 in, not 5.
QPointF SheetView::toViewport(QPointF at) const {
    const sheetprint::SheetGeometry& g = *geometry_;
    const auto place = [](double v, int cell, int count, int sheetEdge, int sheetNext, int viewEdge,
                          int viewSize, double zoom) {
        // Past the laid-out cells the zoom alone scales.
        if (cell > count) return viewEdge + (v - sheetEdge) * zoom;
        const int own = sheetNext - sheetEdge;
        return viewEdge + (own > 0 ? (v - sheetEdge) * viewSize / own : 0.0);
    };
    const double zoom = zoom_ / 100.0;
    const int columns = model_->columnCount(), rows = model_->rowCount();
    // columns + 1 stands for anything past the last laid-out column; its view edge is that
    // column's right edge.
    const int c = std::min(g.columnAt(at.x()), columns + 1);
    const int r = std::min(g.rowAt(at.y()), rows + 1);
    const int viewX = c <= columns ? columnViewportPosition(c - 1)
                                   : columnViewportPosition(columns - 1) + columnWidth(columns - 1);
    const int viewY = r <= rows ? rowViewportPosition(r - 1)
                                : rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    return {
        place(at.x(), c, columns, g.x(c), g.x(c + 1), viewX, c <= columns ? columnWidth(c - 1) : 0,
              zoom),
        place(at.y(), r, rows, g.y(r), g.y(r + 1), viewY, r <= rows ? rowHeight(r - 1) : 0, zoom)};
}

void SheetView::setZoom(int percent) {
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == zoom_) return;
    zoom_ = percent;
    fillViewport();
    applyLayout();
    viewport()->update();
}

// Enough rows and columns to fill the window at the zoom, at their own sizes (at 25 % the
// grid ended a third of the way down).
void SheetView::fillViewport() {
    const auto& s = *model_->sheet();
    const double scale = zoom_ / 100.0;
    int rows = 0, columns = 0;
    for (double y = 0; y < viewport()->height() && rows < engine::kMaxRows;)
        y += std::max(1.0, sheetprint::rowPixels(s.rowHeight(++rows)) * scale);
    for (double x = 0; x < viewport()->width() && columns < engine::kMaxColumns;)
        x += std::max(1.0, s.columnPixels(++columns) * scale);
    const int rowsBefore = model_->rowCount(), columnsBefore = model_->columnCount();
    model_->showAtLeast(rows + 1, columns + 1);
    if (model_->rowCount() != rowsBefore || model_->columnCount() != columnsBefore) applyLayout();
}

void SheetView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    fillViewport();
}

void SheetView::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        const int steps = e->angleDelta().y() / 120;
        // This only asks: zoom_ changes when setZoom() is called. A wheel notch is 120, so a delta
        // of 240 at 100 percent asks for 120 percent.
        if (steps) emit zoomAsked(std::clamp(zoom_ + steps * kZoomStep, kMinZoom, kMaxZoom));
        e->accept();
        return;
    }
    QTableView::wheelEvent(e);
}

void SheetView::applyLayout() {
    const auto& s = *model_->sheet();
    const engine::FrozenPanes& frozen = s.frozenPanes();
    if (frozen.any()) model_->showAtLeast(frozen.rows + 1, frozen.columns + 1);
    const int rows = model_->rowCount(), columns = model_->columnCount();
    geometry_.emplace(s, rows, columns);
    // Sections start at the default size; only those the sheet sizes otherwise (or did at
    // the last layout) are set, so a layout costs what the sheet sizes, not what is shown.
    const auto last = [](const std::set<int>& hidden) {
        return hidden.empty() ? 0 : *hidden.rbegin();
    };
    sizedColumns_ = std::min(
        columns, std::max({sizedColumns_, s.customWidthColumns(), last(s.hiddenColumns())}));
    sizedRows_ = std::min(rows, std::max({sizedRows_, s.customHeightRows(), last(s.hiddenRows())}));
    layOut(*this);
    for (FrozenPane* pane : panes_)
        if (pane) layOut(*pane);
    placePanes();
    viewport()->update();
}

void SheetView::layOut(QTableView& table) const {
    const auto& s = *model_->sheet();
    const int rows = model_->rowCount(), columns = model_->columnCount();
    // The sheet's pixels at the zoom; a hidden column or row stays hidden.
    const auto zoomed = [this](int px) {
        return px <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(px * zoom_ / 100.0)));
    };
    table.horizontalHeader()->setDefaultSectionSize(zoomed(s.metrics().defaultColumnPx));
    table.verticalHeader()->setDefaultSectionSize(
        zoomed(sheetprint::rowPixels(s.metrics().defaultRowPt)));
    for (int c = 0; c < sizedColumns_; ++c) table.setColumnWidth(c, zoomed(s.columnPixels(c + 1)));
    for (int r = 0; r < sizedRows_; ++r)
        table.setRowHeight(r, zoomed(sheetprint::rowPixels(s.rowHeight(r + 1))));
    table.clearSpans();
    for (const auto& m : s.merges())
        if (m.bottom <= rows && m.right <= columns)
            table.setSpan(m.top - 1, m.left - 1, m.rowCount(), m.columnCount());
}

engine::CellRect SheetView::visibleCells() const {
    const QRect r = viewport()->rect();
    const auto at = [](int index, int count) { return index < 0 ? count : index + 1; };
    // Frozen rows and columns show from the first on.
    const engine::FrozenPanes& frozen = model_->sheet()->frozenPanes();
    return {frozen.rows ? 1 : std::max(1, rowAt(r.top()) + 1),
            frozen.columns ? 1 : std::max(1, columnAt(r.left()) + 1),
            at(rowAt(r.bottom()), model_->rowCount()),
            at(columnAt(r.right()), model_->columnCount())};
}

void SheetView::sheetChanged(engine::ChangeKind kind) {
    // Comes before applyLayout(), which takes its counts from the model. A change of size has
    // already laid out through modelReset; the Layout case covers changes that leave the size
    // alone.
    model_->refresh();
    bars_.reset();  // read again when next asked: a bar may be drawn, moved or changed
    if (kind == engine::ChangeKind::Layout) applyLayout();
    if (kind == engine::ChangeKind::Shapes) {
        // Dropped when the shape is gone, or the next Delete would go to deleteSelected() instead
        // of clearing cells.
        if (selectedShape_ && !model_->sheet()->findShape(selectedShape_)) selectedShape_ = 0;
        viewport()->update();
    }
    viewport()->update();
}

QPointF SheetView::sheetOrigin() const {
    return QPointF(columnViewportPosition(0), rowViewportPosition(0));
}

int SheetView::shapeAt(QPoint pos) const {
    int best = 0;
    double bestDistance = 5;  // pixels a click may miss a line by
    const Pane pane = paneAt(pos);
    for (const auto& s : model_->sheet()->shapes()) {
        const double d =
            distanceToSegment(pos, toViewport(sheetprint::shapePoint(s.x1, s.y1), pane),
                              toViewport(sheetprint::shapePoint(s.x2, s.y2), pane));
        if (d <= bestDistance) {
            bestDistance = d;
            best = s.id;
        }
    }
    return best;
}

void SheetView::keyPressEvent(QKeyEvent* e) {
    if (state() != EditingState) {
        switch (e->key()) {
            case Qt::Key_Tab:
                if (tabStart_ < 0 && currentIndex().isValid()) tabStart_ = currentIndex().column();
                if (currentIndex().isValid() && currentIndex().column() + 1 < model_->columnCount())
                    setCurrentIndex(
                        model_->index(currentIndex().row(), currentIndex().column() + 1));
                return;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: tabStart_ = -1; break;
            default: break;
        }
    }
    if ((e->modifiers() & Qt::ControlModifier) &&
        (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Equal || e->key() == Qt::Key_Minus)) {
        const int step = e->key() == Qt::Key_Minus ? -kZoomStep : kZoomStep;
        emit zoomAsked(std::clamp(zoom_ + step, kMinZoom, kMaxZoom));
        return;
    }
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && state() != EditingState) {
        if (selectedShape_ || selectedBar_) {
            deleteSelected();
            return;
        }
        if (e->key() == Qt::Key_Delete) {
            deleteSelection();
            return;
        }
    }
    if (state() != EditingState) {
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
            copyCells(e->matches(QKeySequence::Cut));
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            pasteCells();
            return;
        }
        // Enter moves down (Shift+Enter up), as in a spreadsheet, back to the column where
        // a run of Tabs began.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            const QModelIndex at = currentIndex();
            const int row = at.row() + ((e->modifiers() & Qt::ShiftModifier) ? -1 : 1);
            const int column = tabStart_ >= 0 ? tabStart_ : at.column();
            tabStart_ = -1;
            if (at.isValid() && row >= 0 && row < model_->rowCount())
                setCurrentIndex(model_->index(row, column));
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void SheetView::deleteSelection() {
    if (selectedShape_ || selectedBar_)
        deleteSelected();
    else if (const auto area = selectedArea())
        pushOwnEdit(new ClearCellsCommand(model_->sheet(), *area));
}

// F2 edits at the end of the cell's text, as the spreadsheet does (the editor would have it
// all selected, and the next key would replace it); a typed key still starts afresh.
bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && trigger == EditKeyPressed)
        if (auto* line =
                qobject_cast<QLineEdit*>(indexWidget(index) ? indexWidget(index) : focusWidget()))
            line->end(false);
    return opened;
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem && tabStart_ < 0 && currentIndex().isValid())
        tabStart_ = currentIndex().column();
    QTableView::closeEditor(editor, hint);
    // An edit ended with Enter goes on in the cell below, in the column a run of Tabs
    // began in.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        const QModelIndex at = currentIndex();
        const int column = tabStart_ >= 0 ? tabStart_ : at.column();
        tabStart_ = -1;
        if (at.isValid() && at.row() + 1 < model_->rowCount())
            setCurrentIndex(model_->index(at.row() + 1, column));
    }
}

std::optional<engine::CellRect> SheetView::selectedArea() const {
    const QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty()) return std::nullopt;
    int top = cells[0].row(), bottom = top, left = cells[0].column(), right = left;
    for (const auto& i : cells) {
        top = std::min(top, i.row()), bottom = std::max(bottom, i.row());
        left = std::min(left, i.column()), right = std::max(right, i.column());
    }
    // Back to 1-based, as top, left, bottom, right: rows 2 to 4 and columns 0 to 1 give 3, 1, 5,
    // 2.
    return engine::CellRect{top + 1, left + 1, bottom + 1, right + 1};
}

std::vector<engine::CellAddress> SheetView::labelsOf(int shapeId) const {
    const engine::LineShape* line = model_->sheet()->findShape(shapeId);
    if (!line) return {};
    // The edit that drew the line, newest first: a bar written through the bar panel.
    for (int i = undo_->index() - 1; i >= 0; --i)
        if (const auto* bar = dynamic_cast<const RecordedEditCommand*>(undo_->command(i));
            bar && bar->sheet() == model_->sheet())
            if (auto labels = bar->labelsAlong(*line); !labels.empty()) return labels;
    return {};
}

}  // namespace sheetview
