// The sheet's objects in the window: a recorded bar picked whole by any of its lines, fills
// or labels, dragged along the days and rows or by either end, deleted, opened in the bar
// panel; a loose line picked, dragged by whole cells and deleted one by one.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineF>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "automation/builtin/builtin_engine.h"
#include "bars/bar_progress.h"
#include "engine/workbook.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/edit_commands.h"
#include "sheetview/progress_dialog.h"
#include "sheetview/sheet_view.h"
#include "sheetview/workbook_windows.h"
#include "ui/dialogs.h"

namespace sheetview {

namespace {
constexpr int kEndGrip = 6;  // pixels around a picked bar's end that stretch it
const QColor kPicked(0, 120, 215);
}  // namespace

void SheetView::pushEdit(const automation::EditRecord& record, const QString& text) {
    if (const auto edit = automation::builtinEdit(record))
        undo_->push(new RecordedEditCommand(edit, text));
}

void SheetView::showBarsOf(std::shared_ptr<engine::Workbook> book) {
    book_ = std::move(book);
    bars_.reset();
}

automation::Worksheet SheetView::handle() const {
    if (!book_) return {};
    return automation::builtinWorkbook(book_).Worksheets(model_->sheet()->name());
}

const std::vector<bars::BarFootprint>& SheetView::recordedBars() const {
    if (!bars_) {
        bars_.emplace();
        // Without custom XML data the workbook holds no bar records: nothing to read.
        if (book_ && !book_->customXml().empty()) *bars_ = bars::barFootprints(handle());
    }
    return *bars_;
}

const bars::BarFootprint* SheetView::pickedBar() const {
    if (!selectedBar_) return nullptr;
    for (const auto& bar : recordedBars())
        if (bar.id == selectedBar_ && bar.shown) return &bar;
    return nullptr;
}

bars::SheetCell SheetView::cellAt(QPoint pos) const {
    const QModelIndex at = indexAt(pos);
    if (!at.isValid()) return {};
    return {at.row() + 1, at.column() + 1};
}

QRect SheetView::areaRect(const automation::CellArea& a) const {
    return visualRect(model_->index(a.top - 1, a.left - 1))
        .united(visualRect(model_->index(a.bottom - 1, a.right - 1)));
}

std::pair<QPointF, QPointF> SheetView::barEnds(const bars::BarFootprint& bar) const {
    const QRect first =
        areaRect({bar.first.row, bar.first.column, bar.first.row, bar.first.column});
    const QRect last = areaRect({bar.last.row, bar.last.column, bar.last.row, bar.last.column});
    // A line runs along its row's bottom edge; a fill through the middle of its cells.
    const bool line = !bar.lines.empty();
    return {QPointF(first.left(), line ? first.bottom() + 1 : first.center().y()),
            QPointF(last.right() + 1, line ? last.bottom() + 1 : last.center().y())};
}

bool SheetView::pickObject(QPoint pos) {
    const int line = shapeAt(pos);
    int place = 0;  // the line's place among the sheet's shapes, as the records count them
    const auto& shapes = model_->sheet()->shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].id == line) place = static_cast<int>(i) + 1;
    const bars::SheetCell cell = cellAt(pos);
    // The picked bar's ends stretch it.
    if (const auto* bar = pickedBar()) {
        const auto [start, end] = barEnds(*bar);
        const auto near = [pos](QPointF at) { return QLineF(at, pos).length() <= kEndGrip; };
        if (near(start) || near(end)) {
            const bool atStart = near(start) && !near(end);
            drag_.emplace(atStart ? bars::BarDrag::StretchStart : bars::BarDrag::StretchEnd,
                          atStart ? bar->first : bar->last, cell, pos);
            return true;
        }
    }
    const auto bar = bars::barAt(recordedBars(), cell, place);
    if (bar && bar->shown) {
        selectedBar_ = bar->id;
        selectedShape_ = 0;
        drag_.emplace(bars::BarDrag::Move, cell, cell, pos);
        viewport()->update();
        emit barPicked(selectedBar_);
        return true;
    }
    if (bar)
        emit statusMessage(QStringLiteral("工程バー「%1」は描いた後に変えられているため、"
                                          "線やセルを一つずつ扱います")
                               .arg(QString::fromStdString(bar->label)));
    selectedBar_ = 0;
    selectedShape_ = line;
    viewport()->update();
    emit barPicked(0);
    if (!line) return false;
    drag_.emplace(bars::BarDrag::Move, cell, cell, pos);
    return true;
}

void SheetView::mousePressEvent(QMouseEvent* e) {
    drag_.reset();
    tabStart_ = -1;
    if (e->button() == Qt::LeftButton && pickObject(e->position().toPoint())) {
        setFocus();
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void SheetView::mouseMoveEvent(QMouseEvent* e) {
    if (!drag_ || !(e->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(e);
        return;
    }
    const QPoint pos = e->position().toPoint();
    if ((pos - drag_->pressed).manhattanLength() >= QApplication::startDragDistance())
        drag_->started = true;
    // Snapped to the cell under the pointer: a day column on a chart.
    if (const bars::SheetCell cell = cellAt(pos); drag_->started && cell.row > 0) {
        if (!(cell == drag_->drop)) {
            drag_->drop = cell;
            previewDrag();
            viewport()->update();
        }
    }
    e->accept();
}

void SheetView::mouseReleaseEvent(QMouseEvent* e) {
    if (!drag_) {
        QTableView::mouseReleaseEvent(e);
        return;
    }
    finishDrag();
    e->accept();
}

void SheetView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The press before it picked what lies under the pointer: a bar opens in the bar panel.
    if (e->button() == Qt::LeftButton && selectedBar()) {
        drag_.reset();
        openPickedBar();
        e->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void SheetView::openPickedBar() {
    if (selectedBar())
        emit barOpened(selectedBar_);
    else
        emit statusMessage(QStringLiteral("変更する工程バーをクリックして選んでください"));
}

void SheetView::contextMenuEvent(QContextMenuEvent* e) {
    // A right click picks what lies under it as a left press does, without a drag.
    const bool picked = pickObject(e->pos());
    drag_.reset();
    if (!picked) {
        QTableView::contextMenuEvent(e);
        return;
    }
    QMenu menu(this);
    if (selectedBar()) {
        menu.addAction(QStringLiteral("工程バーを変更(&B)"), this, &SheetView::openPickedBar);
        menu.addAction(QStringLiteral("進捗(&P)..."), this, &SheetView::askProgress);
        if (pickedBar() && !pickedBar()->actualLines.empty())
            menu.addAction(QStringLiteral("実績を削除(&J)"), this, &SheetView::deleteActual);
    }
    menu.addAction(QStringLiteral("削除(&D)"), this, &SheetView::deleteSelected);
    menu.exec(e->globalPos());
    e->accept();
}

void SheetView::previewDrag() {
    drag_->preview.clear();
    drag_->refused.clear();
    const auto* bar = pickedBar();
    if (!bar || drag_->drop == drag_->grab) return;
    try {
        // Laid out as the writer lays it out, so a bar dragged past a block's end shows
        // where it will continue in the next block.
        const automation::Worksheet sheet = handle();
        const bars::BarRecord record = bars::shownBar(sheet, bar->id);
        const bars::BarRequest moved =
            bars::draggedRequest(sheet, record, drag_->how, drag_->grab, drag_->drop);
        drag_->preview = bars::layOutBar(sheet, moved, record.byColumns).segments;
        drag_->fills = moved.style == bars::BarStyle::Fill;
    } catch (const std::exception& e) {
        drag_->refused = ui::japaneseOnly(QString::fromUtf8(e.what()));
    }
    emit statusMessage(drag_->refused);
}

void SheetView::finishDrag() {
    const Drag d = *drag_;
    drag_.reset();
    viewport()->update();
    if (!d.started || d.drop == d.grab || d.drop.row < 1) return;
    if (selectedShape_ && !selectedBar_) {
        // A loose line moves by whole cells: its ends stay where they were in their cells.
        const engine::Worksheet& s = *model_->sheet();
        pushOwnEdit(new MoveShapeCommand(model_->sheet(), selectedShape_,
                                         s.columnLeft(d.drop.column) - s.columnLeft(d.grab.column),
                                         s.rowTop(d.drop.row) - s.rowTop(d.grab.row)));
        return;
    }
    const auto* bar = pickedBar();
    if (!bar) return;
    try {
        const automation::Worksheet sheet = handle();
        const bars::BarRecord record = bars::shownBar(sheet, bar->id);
        const bars::BarRequest moved = bars::draggedRequest(sheet, record, d.how, d.grab, d.drop);
        pushEdit(bars::changeBar(sheet, record.id, moved), d.how == bars::BarDrag::Move
                                                               ? QStringLiteral("工程バーの移動")
                                                               : QStringLiteral("工程バーの伸縮"));
    } catch (const std::exception& e) {
        // Nothing was changed: changeBar puts the sheet back when the writer refuses.
        showFailure(QStringLiteral("工程バーを動かせませんでした。"), e);
    }
}

void SheetView::pushProgress(int id, const std::vector<std::pair<std::string, std::string>>& fields,
                             const QString& text) {
    // One undo step, as every edit of a bar: the record, and the actual bar it may redraw.
    const automation::Worksheet sheet = handle();
    pushEdit(automation::editSheet(
                 sheet, {1, 1, 1, 1}, [&] { bars::setProgress(sheet, id, fields); },
                 automation::Keep::Record),
             text);
}

void SheetView::askProgress() {
    const int id = selectedBar();
    if (!id) return;
    try {
        const automation::Worksheet sheet = handle();
        const bars::BarRecord bar = bars::shownBar(sheet, id);
        ProgressDialog dialog(bar.request, datePicker(), this);
        if (dialog.exec() != QDialog::Accepted) return;
        const auto fields = dialog.changedFields();
        if (fields.empty()) return;
        pushProgress(id, fields, QStringLiteral("工程バーの進捗"));
        emit statusMessage(QStringLiteral("「%1」の進捗: %2 %")
                               .arg(QString::fromStdString(bar.request.label))
                               .arg(dialog.SpinEdit1->value()));
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("進捗を入れられませんでした。"), e);
    }
    viewport()->update();
}

void SheetView::deleteActual() {
    const int id = selectedBar();
    if (!id) return;
    try {
        // The actual dates go, and with them the actual bar; the plan stays.
        pushProgress(id, {{"actual-from", ""}, {"actual-to", ""}}, QStringLiteral("実績の削除"));
    } catch (const std::exception& e) {
        showFailure(QStringLiteral("実績を消せませんでした。"), e);
    }
    viewport()->update();
}

void SheetView::deleteSelected() {
    if (selectedBar_) {
        const int id = selectedBar_;
        selectedBar_ = 0;
        try {
            pushEdit(bars::deleteBar(handle(), id), QStringLiteral("工程バーの削除"));
        } catch (const std::exception& e) {
            showFailure(QStringLiteral("工程バーを消せませんでした。"), e);
        }
    } else if (selectedShape_) {
        pushOwnEdit(
            new DeleteShapeCommand(model_->sheet(), selectedShape_, labelsOf(selectedShape_)));
        selectedShape_ = 0;
    }
    viewport()->update();
}

bool SheetView::pushOwnEdit(QUndoCommand* command) {
    const QString refused = pushApplied(*undo_, std::unique_ptr<QUndoCommand>(command),
                                        [this](const QString& why) { ui::showError(this, why); });
    if (refused.isEmpty()) return true;
    ui::showError(this, QStringLiteral("この変更はできません。\n") + refused);
    model_->refresh();
    return false;
}

void SheetView::showFailure(const QString& what, const std::exception& e) {
    ui::showError(this, what + QStringLiteral("\n") + QString::fromUtf8(e.what()));
}

void SheetView::paintSelection(QPainter& p, Pane pane) const {
    const bars::BarFootprint* bar = pickedBar();
    const bool dragging = drag_ && drag_->started && !(drag_->drop == drag_->grab);
    // Where the grabbed cell is dropped, in pixels: the picture of a move follows it.
    QPoint offset;
    if (dragging) {
        const auto cell = [this](bars::SheetCell c) {
            return areaRect({c.row, c.column, c.row, c.column}).topLeft();
        };
        offset = cell(drag_->drop) - cell(drag_->grab);
    }
    const auto& shapes = model_->sheet()->shapes();
    const auto lineOf = [&](const engine::LineShape& s, QPoint by) {
        return QLineF(toViewport(sheetprint::shapePoint(s.x1, s.y1), pane) + by,
                      toViewport(sheetprint::shapePoint(s.x2, s.y2), pane) + by);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (bar) {
        QColor glow = kPicked;
        glow.setAlpha(90);
        p.setPen(QPen(glow, 5, Qt::SolidLine, Qt::RoundCap));
        for (int place : bar->lines)
            if (place >= 1 && place <= static_cast<int>(shapes.size()))
                p.drawLine(lineOf(shapes[static_cast<std::size_t>(place - 1)], {}));
        p.setPen(QPen(kPicked, 2));
        p.setBrush(Qt::NoBrush);
        for (const auto& area : bar->cells) p.drawRect(areaRect(area).adjusted(1, 1, -1, -1));
        p.setBrush(Qt::white);
        p.setPen(QPen(kPicked, 1));
        const auto [start, end] = barEnds(*bar);
        for (QPointF at : {start, end}) p.drawRect(QRectF(at - QPointF(3, 3), QSizeF(6, 6)));
        if (dragging) {
            // Where it goes, dashed; a drop the writer would refuse is marked in red.
            p.setBrush(Qt::NoBrush);
            const QRect dropped = areaRect(
                {drag_->drop.row, drag_->drop.column, drag_->drop.row, drag_->drop.column});
            if (!drag_->refused.isEmpty()) {
                p.setPen(QPen(Qt::red, 2));
                p.drawRect(dropped.adjusted(1, 1, -1, -1));
                p.drawLine(dropped.topLeft(), dropped.bottomRight());
            }
            p.setPen(QPen(kPicked, 2, Qt::DashLine));
            const auto corner = [this](int row, int column) {
                return areaRect({row, column, row, column}).topLeft();
            };
            for (const bars::SegmentCells& s : drag_->preview) {
                if (drag_->fills)
                    p.drawRect(areaRect(s.fill).adjusted(1, 1, -1, -1));
                else
                    p.drawLine(corner(s.lineFromRow, s.lineFromColumn),
                               corner(s.lineToRow, s.lineToColumn));
            }
        }
    } else if (selectedShape_ && dragging) {
        if (const engine::LineShape* s = model_->sheet()->findShape(selectedShape_)) {
            p.setPen(QPen(kPicked, 2, Qt::DashLine));
            p.drawLine(lineOf(*s, offset));
        }
    }
    p.restore();
}

}  // namespace sheetview
