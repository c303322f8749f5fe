// The frozen parts of the sheet view: each a table over the same model laid over the view's
// viewport, and the view's own mapping of points and cells to the part that shows them.
#include "sheetview/frozen_panes.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "sheetview/edit_commands.h"
#include "sheetview/sheet_view.h"

namespace sheetview {

namespace {
// Lays up to three extra tables over the sheet view so that frozen rows and columns stay put.
// placePanes makes, places or deletes them from the sheet's frozen counts, and runs after each
// geometry update of the view and at the end of applyLayout. The view's scroll bars drive those of
// the parts through signals. Points and cells go through paneAt or paneOfCell to a part, and
// paneShift then undoes the scrolling for the directions that part freezes. indexAt, visualRect
// and painting share this mapping, so a change to one must fit the others.
constexpr Pane kFrozenParts[] = {Pane::Rows, Pane::Columns, Pane::Corner};

// Rows, Columns and Corner give 0, 1 and 2, the order of wanted[] in placePanes. Scrolled has no
// slot: its 0 would wrap round to a huge index, so callers rule it out first.
std::size_t slotOf(Pane pane) { return static_cast<std::size_t>(pane) - 1; }
}  // namespace

FrozenPane::FrozenPane(SheetView* view, Pane pane) : QTableView(view), view_(view), pane_(pane) {
    setModel(view->model());
    // Must follow setModel, since Qt accepts a selection model only when it works on the table's
    // own model.
    setSelectionModel(view->selectionModel());
    setItemDelegate(view->itemDelegate());
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars exchange raw values, which count pixels or sections depending on the mode,
    // so both tables need the same modes.
    setHorizontalScrollMode(view->horizontalScrollMode());
    setVerticalScrollMode(view->verticalScrollMode());
    setSelectionMode(view->selectionMode());
    setStyleSheet(view->styleSheet());
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // layOut may ask for sections one pixel wide at a small zoom. A larger minimum here would
        // push the part's cells out of line with the view's.
        h->setMinimumSectionSize(1);
        h->setFocusPolicy(Qt::NoFocus);
    }
    // A frozen part shows the headers of what it freezes; the view's own headers show
    // the rest.
    horizontalHeader()->setVisible(freezesColumns(pane) && !view->horizontalHeader()->isHidden());
    verticalHeader()->setVisible(freezesRows(pane) && !view->verticalHeader()->isHidden());
    // Clicks, drags and the wheel go through to the view below, which knows the parts.
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // It scrolls with the view the way it is not frozen.
    if (!freezesColumns(pane))
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
                &QScrollBar::setValue);
    // So Rows follows sideways only, Columns up and down only, and Corner is connected to neither
    // bar.
    if (!freezesRows(pane))
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
}

// The order matters: cells first, then the drawn objects over them, and the edge line on top.
void FrozenPane::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    QPainter p(viewport());
    p.setClipRegion(e->region());
    view_->paintObjects(p, pane_);
    // The edge of the freeze, as the spreadsheet marks it.
    const QRect r = view_->paneRect(pane_);
    p.setPen(QColor(0x70, 0x70, 0x70));
    // bottom() is the last pixel row inside the rectangle: with 60 frozen pixels the line lies at
    // y = 59, still within this part.
    if (freezesRows(pane_)) p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    if (freezesColumns(pane_)) p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// The size the frozen sections take from the start of the sheet, whatever the scroll position. The
// position of the first unfrozen section is the sum of those before it; when all sections are
// frozen there is none, and the header's full length serves.
QSize SheetView::frozenPixels() const {
    const engine::FrozenPanes& frozen = model_->sheet()->frozenPanes();
    const auto edge = [](const QHeaderView* h, int count) {
        return count <= 0 ? 0 : count < h->count() ? h->sectionPosition(count) : h->length();
    };
    return {edge(horizontalHeader(), frozen.columns), edge(verticalHeader(), frozen.rows)};
}

// What to add to a scrolled viewport position to get the place in the given part. Scrolled by 200
// pixels, a frozen column at 80 is reported by the base table at -120; adding 200 puts it back at
// 80.
QPoint SheetView::paneShift(Pane pane) const {
    return {freezesColumns(pane) ? horizontalHeader()->offset() : 0,
            freezesRows(pane) ? verticalHeader()->offset() : 0};
}

Pane SheetView::paneOfCell(int row, int column) const {
    const engine::FrozenPanes& frozen = model_->sheet()->frozenPanes();
    // Indexes are 0-based and the frozen values are counts: with 2 frozen rows, rows 0 and 1 are
    // frozen and row 2 scrolls.
    const bool rows = row < frozen.rows, columns = column < frozen.columns;
    return rows && columns ? Pane::Corner
           : rows          ? Pane::Rows
           : columns       ? Pane::Columns
                           : Pane::Scrolled;
}

Pane SheetView::paneAt(QPoint pos) const {
    const QSize frozen = frozenPixels();
    const bool rows = pos.y() < frozen.height(), columns = pos.x() < frozen.width();
    return rows && columns ? Pane::Corner
           : rows          ? Pane::Rows
           : columns       ? Pane::Columns
                           : Pane::Scrolled;
}

// In the view's viewport coordinates, cut to the viewport when the frozen sections are larger than
// it. Scrolled gives the whole viewport, including what the parts cover.
QRect SheetView::paneRect(Pane pane) const {
    const QRect all = viewport()->rect();
    const QSize frozen = frozenPixels();
    return {0, 0, freezesColumns(pane) ? std::min(frozen.width(), all.width()) : all.width(),
            freezesRows(pane) ? std::min(frozen.height(), all.height()) : all.height()};
}

QPointF SheetView::toViewport(QPointF at, Pane pane) const {
    return toViewport(at) + QPointF(paneShift(pane));
}

// The reverse of toViewport. With the view scrolled by 200, a point at x = 90 over a frozen column
// goes to the base as -110, which adds the scroll offset and finds the cell at 90.
QModelIndex SheetView::indexAt(const QPoint& pos) const {
    return QTableView::indexAt(pos - paneShift(paneAt(pos)));
}

// An invalid index has row and column -1, which paneOfCell would take for frozen, so it gets no
// shift.
QRect SheetView::visualRect(const QModelIndex& index) const {
    return QTableView::visualRect(index).translated(
        index.isValid() ? paneShift(paneOfCell(index.row(), index.column())) : QPoint());
}

// The parts lie over the view's viewport and would hide an editor placed there, so a frozen cell's
// editor belongs in its part's viewport.
QWidget* SheetView::editorHost(const QModelIndex& index, QWidget* viewport) const {
    const Pane pane = paneOfCell(index.row(), index.column());
    if (pane == Pane::Scrolled || !panes_[slotOf(pane)]) return viewport;
    return panes_[slotOf(pane)]->viewport();
}

void SheetView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const engine::FrozenPanes& frozen = model_->sheet()->frozenPanes();
    if (!frozen.any() || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *across = horizontalScrollBar(), *down = verticalScrollBar();
    // Read before the base call scrolls, so that a direction in which the cell is frozen can be
    // put back.
    const int x = across->value(), y = down->value();
    QTableView::scrollTo(index, hint);
    // A frozen cell is in sight however the rest scrolls; the rest must not end under the
    // frozen part, so it scrolls back until the cell shows beside it.
    if (index.row() < frozen.rows) down->setValue(y);
    if (index.column() < frozen.columns) across->setValue(x);
    const QSize still = frozenPixels();
    // Per item, one section a step back until the cell starts at the frozen edge.
    const auto uncover = [](QScrollBar* bar, bool perPixel, int edge, auto start) {
        // Per pixel one move is enough: with the edge at 100 and the cell at 30 the bar goes back
        // 70. A cell already past the edge gives 0.
        if (perPixel) bar->setValue(bar->value() - std::max(0, edge - start()));
        // start() is asked again after each step because the cell moves with the bar. The minimum
        // ends the loop if the cell cannot get clear.
        while (!perPixel && start() < edge && bar->value() > bar->minimum())
            bar->setValue(bar->value() - 1);
    };
    if (index.row() >= frozen.rows && frozen.rows)
        uncover(down, verticalScrollMode() == ScrollPerPixel, still.height(),
                [&] { return QTableView::visualRect(index).top(); });
    if (index.column() >= frozen.columns && frozen.columns)
        uncover(across, horizontalScrollMode() == ScrollPerPixel, still.width(),
                [&] { return QTableView::visualRect(index).left(); });
}

void SheetView::toggleFrozenPanes() {
    const auto& sheet = model_->sheet();
    if (sheet->frozenPanes().any()) {
        pushOwnEdit(new FreezePanesCommand(sheet, {}));
        return;
    }
    const QModelIndex at = currentIndex();
    // Nothing lies above or left of the first cell, so there would be nothing to freeze. A cell in
    // row 0 or column 0 alone is fine and freezes one direction.
    if (!at.isValid() || (at.row() == 0 && at.column() == 0)) {
        emit statusMessage(
            QStringLiteral("固定の境目にするセルを選んでください "
                           "(その上の行と左の列が固定されます)"));
        return;
    }
    // A 0-based index equals the number of rows or columns before it: from C5, row 4 and column 2
    // freeze 4 rows and 2 columns.
    pushOwnEdit(new FreezePanesCommand(sheet, {at.row(), at.column()}));
}

void SheetView::updateGeometries() {
    // The base call comes first, since it settles the viewport's place beside the headers, which
    // placePanes reads.
    QTableView::updateGeometries();
    placePanes();
}

void SheetView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The frozen parts over the viewport cover what moved beneath them.
    for (FrozenPane* pane : panes_)
        if (pane) pane->viewport()->update();
}

void SheetView::placePanes() {
    // Asked while the view takes its model, before its selection exists.
    if (!selectionModel() || selectionModel()->model() != model_) return;
    const engine::FrozenPanes& frozen = model_->sheet()->frozenPanes();
    const bool wanted[] = {frozen.rows > 0, frozen.columns > 0,
                           frozen.rows > 0 && frozen.columns > 0};
    const QRect port = viewport()->geometry();
    const int rowHeader = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    const int columnHeader = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    for (Pane part : kFrozenParts) {
        // A reference to the slot itself, so that deleting and creating below update panes_.
        FrozenPane*& pane = panes_[slotOf(part)];
        if (!wanted[slotOf(part)]) {
            delete pane;
            pane = nullptr;
            continue;
        }
        const bool fresh = !pane;
        if (fresh) {
            pane = new FrozenPane(this, part);
            // Only a new part is laid out here; applyLayout lays out the existing ones before it
            // calls placePanes.
            layOut(*pane);
        }
        const QRect room = paneRect(part);
        // A part showing its own header starts that much earlier, so that its viewport still
        // begins on the view's. With the viewport at x = 40 and a row header 40 wide, the Rows
        // part starts at 0 and is 40 wider than its room.
        const int left = freezesRows(part) ? rowHeader : 0;
        const int top = freezesColumns(part) ? columnHeader : 0;
        pane->setGeometry(port.x() - left, port.y() - top, room.width() + left,
                          room.height() + top);
        pane->verticalHeader()->setFixedWidth(rowHeader);
        pane->horizontalHeader()->setFixedHeight(columnHeader);
        // The connections pass on changes only, so a part made while the view is scrolled needs
        // the present value set.
        pane->horizontalScrollBar()->setValue(
            freezesColumns(part) ? 0 : horizontalScrollBar()->value());
        pane->verticalScrollBar()->setValue(freezesRows(part) ? 0 : verticalScrollBar()->value());
        if (fresh) pane->show();
        pane->raise();
    }
    // Rows and Columns both reach across the corner, so Corner has to lie above them.
    if (panes_[slotOf(Pane::Corner)]) panes_[slotOf(Pane::Corner)]->raise();
}

}  // namespace sheetview
