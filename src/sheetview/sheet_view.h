// One worksheet in the workbook window: a QTableView over the sheet's model with the
// sheet's column widths, row heights and merges, a cell painter, and the line shapes over
// the cells. Cells are typed into, cleared, copied and pasted; a recorded bar is picked whole and
// moved, stretched or deleted, a loose line one by one (sheet_view_objects.cpp).
#pragma once

#include <QTableView>
#include <QUndoStack>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "bars/bar_edits.h"
#include "engine/formula.h"
#include "engine/worksheet.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/frozen_panes.h"
#include "sheetview/sheet_model.h"

namespace engine {
class Workbook;
}

namespace sheetview {

inline constexpr int kMinZoom = 25, kMaxZoom = 400, kZoomStep = 10;  // percent

class SheetView : public QTableView {
    Q_OBJECT
public:
    SheetView(std::shared_ptr<engine::Worksheet> sheet, QUndoStack* undo,
              QWidget* parent = nullptr);

    const std::shared_ptr<engine::Worksheet>& sheet() const { return model_->sheet(); }
    SheetModel* sheetModel() const { return model_; }
    const sheetprint::SheetGeometry& geometryCache() const { return *geometry_; }
    int selectedShape() const { return selectedShape_; }
    // The recorded bars of `book` (the sheet's workbook) become objects: picked whole by any
    // of their lines, fills or labels. Without it, lines are picked one by one.
    void showBarsOf(std::shared_ptr<engine::Workbook> book);
    // The bar picked (its record's id), 0 for none.
    int selectedBar() const { return pickedBar() ? selectedBar_ : 0; }
    // The sheet through the automation interface; empty before showBarsOf.
    automation::Worksheet handle() const;
    // Where a drag in progress would draw the picked bar (the writer's segments), and why
    // it would refuse (empty when it would not); nothing when no bar is being dragged.
    std::vector<bars::SegmentCells> dragPreview() const {
        return drag_ ? drag_->preview : std::vector<bars::SegmentCells>{};
    }
    QString dragRefused() const { return drag_ ? drag_->refused : QString(); }
    // The picked bar into the bar panel (barOpened), as a double-click; without one, the
    // status bar says how to pick it.
    void openPickedBar();
    // The picked bar's 進捗 asked (0..100 %) and kept in its record, one undo step.
    void askProgress();
    // The picked bar's 実績 bar taken off (its actual dates cleared), one undo step.
    void deleteActual();

    // The sheet changed: relayout for widths, heights and merges; repaint for the rest.
    void sheetChanged(engine::ChangeKind kind);
    // The sheet's top-left corner in viewport pixels.
    QPointF sheetOrigin() const;
    // A point in the sheet's own pixels -> the viewport, through the cell it falls in (the
    // view's columns and rows are the sheet's, zoomed and rounded).
    QPointF toViewport(QPointF sheetPixels) const;
    // The zoom in percent, 25..400; the sheet's sizes, text and drawings scale with it.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // The same in one part of a frozen view (frozen_panes.cpp): a frozen part does not
    // scroll the way it is frozen.
    QPointF toViewport(QPointF sheetPixels, Pane pane) const;
    // The part of the view a viewport point lies in, and where a part lies in the viewport
    // (the scrolled part: the whole viewport, the frozen parts over it).
    Pane paneAt(QPoint viewportPos) const;
    QRect paneRect(Pane pane) const;
    // What goes over the cells of a part: pictures, lines, the picked bar.
    void paintObjects(QPainter& p, Pane pane) const;
    // Cells and their places, each in the part that shows it.
    QModelIndex indexAt(const QPoint& viewportPos) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Where an editor of `index` goes: the frozen part that shows the cell (the scrolled
    // part's viewport lies under it), else `viewport`.
    QWidget* editorHost(const QModelIndex& index, QWidget* viewport) const;

    // The line shape within a few pixels of a viewport point, or 0.
    int shapeAt(QPoint viewportPos) const;
    // The rows and columns the viewport shows, in part or whole (1-based).
    engine::CellRect visibleCells() const;

    // The window's 編集 menu: what Ctrl+C, Ctrl+X, Ctrl+V and Delete do here.
    void copySelection() { copyCells(false); }
    void cutSelection() { copyCells(true); }
    void pasteHere() { pasteCells(); }
    void deleteSelection();
    // The window's 表示 → ウィンドウ枠の固定: the rows above and the columns left of the
    // current cell stay in sight; on a frozen sheet, the freeze is undone (one undo step).
    void toggleFrozenPanes();

signals:
    // Ctrl+wheel, Ctrl++ or Ctrl+-: the zoom the user asks for (the window applies it to
    // all its sheets).
    void zoomAsked(int percent);
    // A bar double-clicked: the bar panel takes its request (and changes it on 変更).
    void barOpened(int id);
    // The bar picked by a click, or 0 when a click picked none.
    void barPicked(int id);
    // A short note for the window's status bar (a bar changed elsewhere is picked in parts).
    void statusMessage(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyLayout();
    // The sheet's sizes and merges on a table over its model: this view or a frozen part.
    void layOut(QTableView& table) const;
    // Frozen panes (frozen_panes.cpp): the parts made, placed and laid out as the sheet's
    // freeze and the view's size ask; the pixels the frozen rows and columns take; what a
    // part adds to a scrolled place.
    void placePanes();
    QSize frozenPixels() const;
    QPoint paneShift(Pane pane) const;
    Pane paneOfCell(int row, int column) const;  // from 0, as the model counts
    void fillViewport();
    // The selected cells (their bounding range, from 1); nullopt when none is.
    std::optional<engine::CellRect> selectedArea() const;
    // The clipboard (sheet_view_clipboard.cpp): the selected cells copied as text and HTML;
    // cut also clears them (one undo step); a paste from the current cell on (one step).
    void copyCells(bool cut);
    void pasteCells();
    // The label cells a bar written in this window wrote along the line `shapeId`, when the
    // undo history still holds that write; deleting the line clears them too.
    std::vector<engine::CellAddress> labelsOf(int shapeId) const;

    // Objects (sheet_view_objects.cpp): what a press picks, a drag, the highlight.
    struct Drag {
        Drag(bars::BarDrag h, bars::SheetCell from, bars::SheetCell to, QPoint at)
            : how(h), grab(from), drop(to), pressed(at) {}
        bars::BarDrag how = bars::BarDrag::Move;
        bars::SheetCell grab, drop;
        QPoint pressed;
        bool started = false;  // moved past the drag distance
        // A recorded bar's drag: where the writer would draw it at `drop` (worked out when
        // the drop cell changes), or why it would refuse.
        std::vector<bars::SegmentCells> preview;
        bool fills = false;  // the preview's segments are fills, not lines
        QString refused;
    };
    const std::vector<bars::BarFootprint>& recordedBars() const;
    // The picked bar as the sheet shows it now; nullptr when it no longer does.
    const bars::BarFootprint* pickedBar() const;
    bars::SheetCell cellAt(QPoint viewportPos) const;
    // The viewport rectangle of an area's cells.
    QRect areaRect(const automation::CellArea& area) const;
    // Where the picked bar's two ends show (a line's at its row's bottom edge).
    std::pair<QPointF, QPointF> barEnds(const bars::BarFootprint& bar) const;
    // Picks what lies under a press (a bar, else a loose line); true when something was.
    bool pickObject(QPoint pos);
    // The picked bar's new place for the drag as it stands (Drag::preview, Drag::refused).
    void previewDrag();
    void finishDrag();
    void deleteSelected();
    // An edit made through automation, as one step of this view's undo history.
    // The window's own edit onto the undo stack; a change the engine refuses is said, and
    // the sheet stays as it was. False when refused.
    bool pushOwnEdit(QUndoCommand* command);
    void pushEdit(const automation::EditRecord& record, const QString& text);
    // The bar `id`'s progress fields set (bars::setProgress) as one step named `text`.
    void pushProgress(int id, const std::vector<std::pair<std::string, std::string>>& fields,
                      const QString& text);
    void paintSelection(QPainter& p, Pane pane) const;
    void showFailure(const QString& what, const std::exception& e);

    std::shared_ptr<engine::Workbook> book_;
    mutable std::optional<std::vector<bars::BarFootprint>> bars_;  // until the sheet changes
    int selectedBar_ = 0;
    std::optional<Drag> drag_;

    SheetModel* model_;
    QUndoStack* undo_;
    std::optional<sheetprint::SheetGeometry> geometry_;
    int selectedShape_ = 0;
    int zoom_ = 100;
    // The column a run of Tabs began in (Enter goes back to it a row down), or -1.
    int tabStart_ = -1;
    int sizedRows_ = 0, sizedColumns_ = 0;  // sections set to the sheet's own sizes
    std::array<FrozenPane*, 3> panes_{};    // the frozen rows, columns, corner; or null
};

}  // namespace sheetview
