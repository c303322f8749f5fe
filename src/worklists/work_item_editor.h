// The work item editor Panel23: three lists of work item names (4 columns each), their
// tabs, the mode choice, the item edit box and the floor chooser. Layout and list data.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QTableWidget>
#include <array>

#include "ui/controls.h"

namespace worklists {

inline constexpr int kDesignRows = 14;

struct WorkItemEditor {
    QFrame* Panel23 = nullptr;
    QTableWidget *StringGrid1 = nullptr, *StringGrid3 = nullptr, *StringGrid4 = nullptr;
    QPushButton *Button4 = nullptr, *Button29 = nullptr, *Button30 = nullptr;
    QLabel* Label26 = nullptr;
    QGroupBox* modeGroup = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QPushButton* Button27 = nullptr;
    QFrame* Panel25 = nullptr;
    ui::ClickableEdit* Edit7 = nullptr;
    QPushButton* Button28 = nullptr;
    QFrame* Panel26 = nullptr;
    QRadioButton *RadioButton7 = nullptr, *RadioButton8 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    ui::ClickableImage* Image16 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr;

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
