// The work item editor Panel23: three lists of work item names (4 columns each), their
// tabs, the mode choice, the item edit box and the floor chooser. Layout and list data.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QTableWidget>
#include <array>

#include "ui/controls.h"
#include "ui/on_demand.h"

namespace worklists {

inline constexpr int kDesignRows = 14;

// Built on first use (ui/on_demand.h): `editorPart` says how and when.
struct WorkItemEditor {
    ui::OnDemandPart editorPart;
    template <class T>
    using Control = ui::OnDemand<T>;

    Control<QFrame*> Panel23{editorPart};
    Control<QTableWidget*> StringGrid1{editorPart}, StringGrid3{editorPart},
        StringGrid4{editorPart};
    Control<QPushButton*> Button4{editorPart}, Button29{editorPart}, Button30{editorPart};
    Control<QLabel*> Label26{editorPart};
    Control<QGroupBox*> modeGroup{editorPart};
    Control<QRadioButton*> RadioButton5{editorPart}, RadioButton6{editorPart};
    Control<QPushButton*> Button27{editorPart};
    Control<QFrame*> Panel25{editorPart};
    Control<ui::ClickableEdit*> Edit7{editorPart};
    Control<QPushButton*> Button28{editorPart};
    Control<QFrame*> Panel26{editorPart};
    Control<QRadioButton*> RadioButton7{editorPart}, RadioButton8{editorPart};
    Control<QComboBox*> ComboBox1{editorPart};
    Control<ui::ClickableImage*> Image16{editorPart};
    Control<QMenu*> PopupMenu1{editorPart};
    Control<QAction*> N1{editorPart}, N2{editorPart};

    void buildWorkItemEditor(QWidget* window);

    // List 0, 1, 2 -> its grid and its tab.
    std::array<QTableWidget*, 3> grids() const { return {StringGrid1, StringGrid3, StringGrid4}; }
    std::array<QPushButton*, 3> tabs() const { return {Button4, Button29, Button30}; }
};

// Cell texts of a list (empty for cells never written).
QString cellText(const QTableWidget* grid, int row, int col);
void setCellText(QTableWidget* grid, int row, int col, const QString& text);
QStringList rowCells(const QTableWidget* grid, int row);
void clearCells(QTableWidget* grid);

}  // namespace worklists
