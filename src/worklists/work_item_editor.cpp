// The work item editor: its controls' places and sizes, its handlers, its part of the
// settings file; list cell access.
#include "worklists/work_item_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>

#include "app/settings_file.h"
#include "ui/dialogs.h"

namespace worklists {

using ui::rgb;

namespace {
// Keeps three grids on the same spot with one of them shown, and works in two modes: RadioButton5
// picks an item, RadioButton6 edits the cells. Mouse presses and releases are recorded per list in
// kept_, and double-click, write, copy and paste later act on those recorded cells rather than on
// Qt's selection. In picking mode a release inside the grid emits the label and then a request to
// close; the handlers here only ask for closing and leave the hiding to whoever listens.
// applySettings() and storeSettings() move the lists' text to and from the stored settings through
// the cell helpers at the end.
QTableWidget* listGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(kDesignRows, 4, parent);
    g->setObjectName(name);
    g->setGeometry(9, 32, 625, 353);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    for (int c = 0; c < 4; ++c) g->setColumnWidth(c, 150);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the item edit box edits
    g->setSelectionMode(QAbstractItemView::ContiguousSelection);
    return g;
}
}  // namespace

// Handlers are connected last, so the radio buttons checked during construction trigger none of
// them. The state built here must therefore match picking mode by itself: Panel26 in sight,
// Panel25 hidden, the hint in white on dark blue.
WorkItemEditor::WorkItemEditor(QWidget* window) : QFrame(window) {
    setObjectName("Panel23");
    setGeometry(0, 0, 877, 480);
    ui::setBackground(this, Qt::black);
    StringGrid1 = listGrid(this, "StringGrid1");
    StringGrid3 = listGrid(this, "StringGrid3");
    StringGrid4 = listGrid(this, "StringGrid4");
    Button4 = ui::button(this, "Button4", {270, 4, 80, 25}, QStringLiteral("ボタン1"));
    Button29 = ui::button(this, "Button29", {352, 4, 80, 25}, QStringLiteral("ボタン2"));
    Button30 = ui::button(this, "Button30", {434, 4, 80, 25}, QStringLiteral("ボタン3"));
    Label26 = ui::label(this, "Label26", {516, 13}, QString(), Qt::white, rgb(0x000080));
    // Set directly, because RadioButton5Click(), which otherwise writes this mode's hint, is not
    // connected yet.
    showHint(QStringLiteral("▼　クリックして項目を選択できます。"));

    modeGroup = new QGroupBox(this);
    modeGroup->setObjectName("modeGroup");
    modeGroup->setGeometry(640, 32, 57, 55);
    modeGroup->setStyleSheet(QStringLiteral("QGroupBox{background:white;}"));
    RadioButton5 = ui::radio(modeGroup, "RadioButton5", {4, 6}, QStringLiteral("通常"));
    RadioButton6 = ui::radio(modeGroup, "RadioButton6", {4, 30}, QStringLiteral("編集"));
    ui::exclusive(modeGroup, {RadioButton5, RadioButton6});
    RadioButton5->setChecked(true);
    Button27 = ui::button(this, "Button27", {640, 93, 57, 28}, QStringLiteral("閉じる"));

    Panel25 = ui::panel(this, "Panel25", {10, 0, 256, 33}, rgb(0x004000));
    Edit7 = ui::edit(Panel25, "Edit7", {4, 5, 167, 21});
    Button28 = ui::button(Panel25, "Button28", {177, 5, 72, 23}, QStringLiteral("書込"));
    // Panel25 and Panel26 share the same corner. This one stays hidden until openForEditing() or a
    // double-click on a cell shows it.
    Panel25->hide();

    Panel26 = ui::panel(this, "Panel26", {10, 0, 171, 33}, rgb(0xFFFBF0));
    RadioButton7 = ui::radio(Panel26, "RadioButton7", {2, 8}, QStringLiteral("前付"));
    ComboBox1 = new QComboBox(Panel26);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(54, 5, 57, 21);
    ComboBox1->setEditable(true);
    // The empty entry at index 0 means no floor and makes the index equal the floor number: index
    // 3 is "3階".
    ComboBox1->addItem(QString());
    for (int f = 1; f <= 50; ++f) ComboBox1->addItem(QString::number(f) + QStringLiteral("階"));
    ComboBox1->setCurrentIndex(0);
    RadioButton8 = ui::radio(Panel26, "RadioButton8", {114, 8}, QStringLiteral("後付"));
    ui::exclusive(Panel26, {RadioButton7, RadioButton8});
    RadioButton7->setChecked(true);

    Image16 = ui::image(this, "Image16", {653, 170, 33, 33}, ui::chartPicture());
    // Replaces the hand that ui::image() sets, since no click on this picture is handled here.
    Image16->setCursor(Qt::ArrowCursor);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("コピー"));
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction(QStringLiteral("貼付"));
    N2->setObjectName("N2");

    // List 1 alone, as its tab shows it: without a settings file nothing else chooses one,
    // and the three lists lay stacked, the one in sight not the one written.
    showList(0);
    // Without this the editor, a child of the window, would appear together with it;
    // openForEditing() and openForPicking() show it.
    hide();
    connectHandlers();
}

void WorkItemEditor::connectHandlers() {
    for (int list = 0; list < 3; ++list) {
        QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
        // Mouse events over the cells go to the viewport, not to the table itself, and their
        // points are in the viewport coordinates that cellUnder() needs.
        ui::onMouseButton(grid->viewport(),
                          [this, list](QEvent::Type t, Qt::MouseButton b, QPoint at) {
                              if (t == QEvent::MouseButtonPress) StringGridMouseDown(list, b, at);
                              if (t == QEvent::MouseButtonRelease) StringGridMouseUp(list, b, at);
                          });
        // The double-click has its own signal, so the callback above passes over that event type.
        connect(grid, &QTableWidget::cellDoubleClicked, this,
                [this, list] { StringGridDblClick(list); });
    }
    connect(Button28, &QPushButton::clicked, this, &WorkItemEditor::Button28Click);
    // Enter in the box moves to "書込" (the key itself dropped), and "書込" answers Enter:
    // a button outside a dialog would take only the space bar, and typed items were lost.
    connect(Edit7, &QLineEdit::returnPressed, Button28, [this] { Button28->setFocus(); });
    ui::pressOnEnter(Button28);
    // A double-click in the box empties it for a new text.
    connect(Edit7, &ui::ClickableEdit::doubleClicked, Edit7, &QLineEdit::clear);
    connect(N1, &QAction::triggered, this, &WorkItemEditor::N1Click);
    connect(N2, &QAction::triggered, this, &WorkItemEditor::N2Click);
    connect(Button4, &QPushButton::clicked, this, &WorkItemEditor::Button4Click);
    connect(Button29, &QPushButton::clicked, this, &WorkItemEditor::Button29Click);
    connect(Button30, &QPushButton::clicked, this, &WorkItemEditor::Button30Click);
    connect(Button27, &QPushButton::clicked, this, &WorkItemEditor::Button27Click);
    ui::onChecked(RadioButton5, [this] { RadioButton5Click(); });
    ui::onChecked(RadioButton6, [this] { RadioButton6Click(); });
}

// --- opening, tabs, modes, closing -------------------------------------------------------

void WorkItemEditor::openForEditing() {
    // If the mode changes, this runs RadioButton6Click(), which sets the hint and hides Panel26.
    // If editing was already chosen, no handler runs.
    ui::check(RadioButton6);
    show();
    raise();  // whole, over any panel raised before it
    Panel25->show();
    Panel26->hide();
}

void WorkItemEditor::openForPicking(int list) {
    // Must come before show(): RadioButton5Click() asks for closing when Panel25 is visible, and
    // no child counts as visible while the editor is hidden. Checked after show(), a Panel25 left
    // open from editing would request closing at once.
    ui::check(RadioButton5);
    show();
    raise();
    // Any number other than 1 or 2 opens the first list: both -1 and 7 give 0.
    showList(list == 1 || list == 2 ? list : 0);
}

// Expects 0 to 2; with another value no grid would stay in sight. The tab of the shown list is
// disabled, which marks it as current. listShown is emitted even when the list was already the
// shown one.
void WorkItemEditor::showList(int list) {
    const auto g = grids();
    const auto t = tabs();
    for (int i = 0; i < 3; ++i) {
        g[static_cast<std::size_t>(i)]->setVisible(i == list);
        t[static_cast<std::size_t>(i)]->setEnabled(i != list);
    }
    emit listShown(list);
}

void WorkItemEditor::Button4Click() { showList(0); }
void WorkItemEditor::Button29Click() { showList(1); }
void WorkItemEditor::Button30Click() { showList(2); }
void WorkItemEditor::Button27Click() { emit closeRequested(); }

// The hint stands right of the tabs, where the enlarged window leaves less room than its
// longest text needs in the window's font.
void WorkItemEditor::showHint(const QString& text) {
    // Label26 stands at x = 516, so the text gets kEnlargedWidth - 518 pixels, which leaves 2 free
    // at the right edge.
    ui::fitOnOneLine(Label26, text, kEnlargedWidth - Label26->x() - 2);
}

void WorkItemEditor::RadioButton5Click() {
    Label26->setStyleSheet(QStringLiteral("color:white;background:#000080;"));
    showHint(QStringLiteral("▼ クリックして項目を選択できます"));
    Panel26->show();
    // Leaving editing while the edit bar is on screen asks for the whole editor to be closed
    // instead of going on in picking mode.
    if (Panel25->isVisible()) emit closeRequested();
}

// Hiding the floor bar frees the corner where a double-click opens Panel25.
void WorkItemEditor::RadioButton6Click() {
    Label26->setStyleSheet(QStringLiteral("color:yellow;background:#000080;"));
    showHint(QStringLiteral("▼ ダブルクリックして項目を編集できます"));
    Panel26->hide();
}

// --- the lists' cells ----------------------------------------------------------------------

namespace {
// The grid cell under a point of its viewport; -1 for the margin beyond the last column
// or row.
GridCell cellUnder(const QTableWidget* grid, QPoint at) {
    return {grid->columnAt(at.x()), grid->rowAt(at.y())};
}
}  // namespace

// isVisibleTo(this) ignores whether the editor itself is hidden, so the answer also holds while it
// is closed. Falls back to the first list.
int WorkItemEditor::shownList() const {
    const auto g = grids();
    for (int i = 0; i < 3; ++i)
        if (g[static_cast<std::size_t>(i)]->isVisibleTo(this)) return i;
    return 0;
}

// Only the left button moves the press cell, so the right-click that opens the menu leaves the
// start of a dragged block in place.
void WorkItemEditor::StringGridMouseDown(int list, Qt::MouseButton button, QPoint at) {
    if (button != Qt::LeftButton) return;
    kept_[static_cast<std::size_t>(list)].press =
        cellUnder(grids()[static_cast<std::size_t>(list)], at);
}

// Every button updates the release cell, but in editing mode the right one leaves selectionEndRow
// alone. After a left drag from column 1, row 2 to column 3, row 5, a right-click on column 3, row
// 4 changes the release row to 4, while the block to copy still ends at row 5.
void WorkItemEditor::StringGridMouseUp(int list, Qt::MouseButton button, QPoint at) {
    QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    KeptCells& kept = kept_[static_cast<std::size_t>(list)];
    kept.release = cellUnder(grid, at);
    // In this mode the release of any button picks, not just the left.
    if (RadioButton5->isChecked()) {
        // A cell in the margin picks nothing; the editor stays open for another click.
        if (!isInside(grid, kept.release)) return;
        // The label goes out before the request to close, so a directly connected receiver has it
        // before the editor goes away.
        emit itemPicked(pickedLabel(cellText(grid, kept.release.row, kept.release.col),
                                    ComboBox1->currentText(), RadioButton7->isChecked()));
        emit closeRequested();
        return;
    }
    if (button == Qt::RightButton) {
        const QPoint frame = window()->frameGeometry().topLeft();
        // The menu's place is added up from the frame's corner and the offsets inside it. With the
        // frame at 100, 50, the editor at 0, 0, the grid at 9, 32 and the pointer at 30, 60, it
        // opens at 159, 182. popup() returns at once; N1Click() or N2Click() follows when an entry
        // is chosen.
        PopupMenu1->popup(
            {frame.x() + at.x() + x() + grid->x() + 20, frame.y() + at.y() + y() + grid->y() + 40});
    } else {
        kept.selectionEndRow = kept.release.row;
    }
}

void WorkItemEditor::StringGridDblClick(int list) {
    const QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    // The release of the first click has already recorded the cell by the time the double-click is
    // reported.
    const GridCell cell = kept_[static_cast<std::size_t>(list)].release;
    if (!isInside(grid, cell)) return;  // the margin: no cell to edit
    Edit7->setText(itemAt(grid, cell));
    Panel25->show();
}

void WorkItemEditor::Button28Click() {
    const int list = shownList();
    QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    // The target is the cell of the latest release in the shown list, not the one whose text was
    // loaded: clicking another cell while the bar is open redirects the write. On a margin cell
    // the bar stays open with its text.
    const GridCell cell = kept_[static_cast<std::size_t>(list)].release;
    if (!isInside(grid, cell)) return;  // the margin: no cell to write
    // Written as typed; an empty box empties the cell.
    setCellText(grid, cell.row, cell.col, Edit7->text());
    Panel25->hide();
}

void WorkItemEditor::N1Click() {
    const int list = shownList();
    const QString block =
        copyBlock(grids()[static_cast<std::size_t>(list)], kept_[static_cast<std::size_t>(list)]);
    if (block.isEmpty()) return;  // a block reaching into the margin: nothing is copied
    QGuiApplication::clipboard()->setText(block);
}

void WorkItemEditor::N2Click() {
    const int list = shownList();
    // The clipboard is read at this moment, so text copied in another program can be pasted too.
    const int leftOut =
        pasteText(grids()[static_cast<std::size_t>(list)], kept_[static_cast<std::size_t>(list)],
                  QGuiApplication::clipboard()->text());
    if (leftOut > 0) {
        // Has to live until the warning is closed, because the floating windows could otherwise
        // cover it; the end of this block releases it.
        ui::UserAttention attention;
        QMessageBox::warning(
            window(), QStringLiteral("Tarvelo"),
            QStringLiteral("リストの最後の行より下になる %1 行は貼り付けませんでした。"
                           "入る分だけ貼り付けました。")
                .arg(leftOut));
    }
}

// --- str.ssi -------------------------------------------------------------------------------

void WorkItemEditor::applySettings(const app::StoredSettings& s) {
    const auto g = grids();
    // Clears all three first, so a list absent from the settings ends up empty instead of keeping
    // its former text.
    for (QTableWidget* grid : g) clearCells(grid);
    for (std::size_t i = 0; i < s.lists.size() && i < g.size(); ++i) {
        QTableWidget* grid = g[i];
        const app::StoredList& list = s.lists[i];
        grid->setRowCount(list.rowCount);
        // Cleared again after the resize, because added rows have no items yet: going from 10 to
        // 15 rows leaves rows 10 to 14 without any. A stored row of two cells then fills columns 0
        // and 1 and leaves the rest empty.
        clearCells(grid);
        for (int r = 0; r < static_cast<int>(list.rows.size()); ++r)
            for (int c = 0; c < list.rows[static_cast<std::size_t>(r)].size(); ++c)
                setCellText(grid, r, c, list.rows[static_cast<std::size_t>(r)][c]);
    }
    // 0 puts the floor first, any other number after the item; without a stored value the present
    // choice stays.
    if (s.floorPlacement) ui::check(*s.floorPlacement == 0 ? RadioButton7 : RadioButton8);
    const auto t = tabs();
    for (std::size_t i = 0; i < 3; ++i)
        if (s.tabNames[i]) t[i]->setText(*s.tabNames[i]);
    // Done once the cells and tab names are in place, so receivers of listShown find the loaded
    // content. Without a stored number the list in sight stays.
    if (s.lastList) showList(*s.lastList);
}

void WorkItemEditor::storeSettings(app::StoredSettings& s) const {
    for (const QTableWidget* g : grids()) {
        // Lists are appended in grid order and read back by index, so `s.lists` must be empty on
        // entry. The reference is used only until the next emplace_back(), which may move the
        // elements.
        app::StoredList& list = s.lists.emplace_back();
        list.rowCount = g->rowCount();
        // Empty rows are stored as well, so the number of rows matches rowCount. Tab names and the
        // last list are not stored here.
        for (int r = 0; r < g->rowCount(); ++r) list.rows.push_back(rowCells(g, r));
    }
    s.floorPlacement = RadioButton7->isChecked() ? 0 : 1;
}

// A cell that was never written has no item and reads as an empty string.
QString cellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

// An existing item is reused, which keeps its other properties; a new one passes into the grid's
// ownership.
void setCellText(QTableWidget* grid, int row, int col, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, col))
        item->setText(text);
    else
        grid->setItem(row, col, new QTableWidgetItem(text));
}

QStringList rowCells(const QTableWidget* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << cellText(grid, row, c);
    return cells;
}

// Sets empty texts instead of removing items, so every cell has an item afterwards. The row count
// stays as it is.
void clearCells(QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) setCellText(grid, r, c, QString());
}

}  // namespace worklists
