// The work item editor Panel23: three lists of work item names (4 columns each), their
// tabs, the mode choice, the item edit box and the floor chooser, with their handlers.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QTableWidget>
#include <array>

#include "ui/controls.h"
#include "worklists/list_edits.h"

namespace app {
struct StoredSettings;
}

namespace worklists {

inline constexpr int kDesignRows = 14;
// The width of the window's client area while the editor is shown (the main window's kw2).
inline constexpr int kEnlargedWidth = 704;

class WorkItemEditor : public QFrame {
    Q_OBJECT
public:
    // Hidden at first, over the whole window `window`.
    explicit WorkItemEditor(QWidget* window);

    QTableWidget* StringGrid1 = nullptr;  // list 1
    QTableWidget* StringGrid3 = nullptr;  // list 2
    QTableWidget* StringGrid4 = nullptr;  // list 3
    QPushButton* Button4 = nullptr;       // "ボタン1": list tab 1 (its caption from str.ssi)
    QPushButton* Button29 = nullptr;      // "ボタン2": list tab 2
    QPushButton* Button30 = nullptr;      // "ボタン3": list tab 3
    QLabel* Label26 = nullptr;  // "▼　クリックして項目を選択できます。": the mode's hint
    QGroupBox* modeGroup = nullptr;         // holds the two modes
    QRadioButton* RadioButton5 = nullptr;   // "通常": select mode
    QRadioButton* RadioButton6 = nullptr;   // "編集": edit mode
    QPushButton* Button27 = nullptr;        // "閉じる"
    QFrame* Panel25 = nullptr;              // the item edit box
    ui::ClickableEdit* Edit7 = nullptr;     // the item's text
    QPushButton* Button28 = nullptr;        // "書込": the item's text into its cell
    QFrame* Panel26 = nullptr;              // the floor chooser
    QRadioButton* RadioButton7 = nullptr;   // "前付": the floor before the item
    QComboBox* ComboBox1 = nullptr;         // the floor: "", "1階" .. "50階"
    QRadioButton* RadioButton8 = nullptr;   // "後付": the floor after the item
    ui::ClickableImage* Image16 = nullptr;  // the grid picture
    QMenu* PopupMenu1 = nullptr;            // a list's right-click menu
    QAction* N1 = nullptr;                  // "コピー"
    QAction* N2 = nullptr;                  // "貼付"

    // List 0, 1, 2 -> its grid and its tab.
    std::array<QTableWidget*, 3> grids() const { return {StringGrid1, StringGrid3, StringGrid4}; }
    std::array<QPushButton*, 3> tabs() const { return {Button4, Button29, Button30}; }

    // "作業項目の編集": shown in edit mode. "呼出": shown in select mode on `list`.
    void openForEditing();
    void openForPicking(int list);

    // Handlers.
    void showList(int list);   // list 0, 1, 2 in front, its tab disabled
    void Button4Click();       // list tab 1
    void Button29Click();      // list tab 2
    void Button30Click();      // list tab 3
    void Button27Click();      // "閉じる"
    void RadioButton5Click();  // "通常" (select mode)
    void RadioButton6Click();  // "編集" (edit mode)
    // A list's grid: the left button's press, any button's release (a pick in select mode,
    // the menu or the selection's end in edit mode), a double-click (the item edit box).
    void StringGridMouseDown(int list, Qt::MouseButton button, QPoint at);
    void StringGridMouseUp(int list, Qt::MouseButton button, QPoint at);
    void StringGridDblClick(int list);
    void Button28Click();   // "書込" of the item edit box
    void N1Click();         // "コピー"
    void N2Click();         // "貼付"
    int shownList() const;  // 0, 1, 2

    // The editor's part of str.ssi: the lists, the tab captions, the floor placement and
    // the list in front.
    void applySettings(const app::StoredSettings& s);
    void storeSettings(app::StoredSettings& s) const;

signals:
    void listShown(int list);               // "呼出" opens this list next time
    void itemPicked(const QString& label);  // select mode: the bar's label
    void closeRequested();                  // "閉じる", or a pick: save str.ssi and close

private:
    void showHint(const QString& text);
    void connectHandlers();
    std::array<KeptCells, 3> kept_{};  // the mouse's cells, per list
};

// Cell texts of a list (empty for cells never written).
QString cellText(const QTableWidget* grid, int row, int col);
void setCellText(QTableWidget* grid, int row, int col, const QString& text);
QStringList rowCells(const QTableWidget* grid, int row);
void clearCells(QTableWidget* grid);

}  // namespace worklists
