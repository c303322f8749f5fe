// One worksheet in the workbook window: a QTableView over the sheet's model with the
// sheet's column widths, row heights and merges, a cell painter, and the line shapes over
// the cells. Cells are typed into, cleared with Delete, lines picked and deleted.
#pragma once

#include <QTableView>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <vector>

#include "engine/formula.h"
#include "engine/worksheet.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/sheet_model.h"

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
    // The line shape within a few pixels of a viewport point, or 0.
    int shapeAt(QPoint viewportPos) const;
    // The rows and columns the viewport shows, in part or whole (1-based).
    engine::CellRect visibleCells() const;

signals:
    // Ctrl+wheel, Ctrl++ or Ctrl+-: the zoom the user asks for (the window applies it to
    // all its sheets).
    void zoomAsked(int percent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void applyLayout();
    // The label cells a bar written in this window wrote along the line `shapeId`, when the
    // undo history still holds that write; deleting the line clears them too.
    std::vector<engine::CellAddress> labelsOf(int shapeId) const;

    SheetModel* model_;
    QUndoStack* undo_;
    std::optional<sheetprint::SheetGeometry> geometry_;
    int selectedShape_ = 0;
    int zoom_ = 100;
    int sizedRows_ = 0, sizedColumns_ = 0;  // sections set to the sheet's own sizes
};

}  // namespace sheetview
