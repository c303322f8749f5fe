// Places and sizes of the editor's controls; list cell access.
#include "worklists/work_item_editor.h"

#include <QHeaderView>

namespace worklists {

using ui::rgb;

namespace {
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

void WorkItemEditor::buildWorkItemEditor(QWidget* window) {
    Panel23 = ui::panel(window, "Panel23", {0, 0, 877, 480}, Qt::black);
    StringGrid1 = listGrid(Panel23, "StringGrid1");
    StringGrid3 = listGrid(Panel23, "StringGrid3");
    StringGrid4 = listGrid(Panel23, "StringGrid4");
    Button4 = ui::button(Panel23, "Button4", {270, 4, 80, 25}, QStringLiteral("ボタン1"));
    Button29 = ui::button(Panel23, "Button29", {352, 4, 80, 25}, QStringLiteral("ボタン2"));
    Button30 = ui::button(Panel23, "Button30", {434, 4, 80, 25}, QStringLiteral("ボタン3"));
    Label26 = ui::label(Panel23, "Label26", {516, 13},
                        QStringLiteral("▼　クリックして項目を\n選択できます。"), Qt::white,
                        rgb(0x000080));
    // One line of the hint is wider than the room right of the tabs at the enlarged size:
    // it wraps into two lines over the tabs' height instead of running off the window.
    Label26->setWordWrap(true);
    Label26->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label26->setGeometry(516, 2, 704 - 516 - 2, 30);

    modeGroup = new QGroupBox(Panel23);
    modeGroup->setObjectName("modeGroup");
    modeGroup->setGeometry(640, 32, 57, 55);
    modeGroup->setStyleSheet(QStringLiteral("QGroupBox{background:white;}"));
    RadioButton5 = ui::radio(modeGroup, "RadioButton5", {4, 6}, QStringLiteral("通常"));
    RadioButton6 = ui::radio(modeGroup, "RadioButton6", {4, 30}, QStringLiteral("編集"));
    ui::exclusive(modeGroup, {RadioButton5, RadioButton6});
    RadioButton5->setChecked(true);
    Button27 = ui::button(Panel23, "Button27", {640, 93, 57, 28}, QStringLiteral("閉じる"));

    Panel25 = ui::panel(Panel23, "Panel25", {10, 0, 256, 33}, rgb(0x004000));
    Edit7 = ui::edit(Panel25, "Edit7", {4, 5, 167, 21});
    Button28 = ui::button(Panel25, "Button28", {177, 5, 72, 23}, QStringLiteral("書込"));
    Panel25->hide();

    Panel26 = ui::panel(Panel23, "Panel26", {10, 0, 171, 33}, rgb(0xFFFBF0));
    RadioButton7 = ui::radio(Panel26, "RadioButton7", {2, 8}, QStringLiteral("前付"));
    ComboBox1 = new QComboBox(Panel26);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(54, 5, 57, 21);
    ComboBox1->setEditable(true);
    ComboBox1->addItem(QString());
    for (int f = 1; f <= 50; ++f) ComboBox1->addItem(QString::number(f) + QStringLiteral("階"));
    ComboBox1->setCurrentIndex(0);
    RadioButton8 = ui::radio(Panel26, "RadioButton8", {114, 8}, QStringLiteral("後付"));
    ui::exclusive(Panel26, {RadioButton7, RadioButton8});
    RadioButton7->setChecked(true);

    Image16 = ui::image(Panel23, "Image16", {653, 170, 33, 33}, ui::chartPicture());
    Image16->setCursor(Qt::ArrowCursor);

    PopupMenu1 = new QMenu(Panel23);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("コピー"));
    N1->setObjectName("N1");
    N2 = PopupMenu1->addAction(QStringLiteral("貼付"));
    N2->setObjectName("N2");

    Panel23->hide();
}

QString cellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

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

void clearCells(QTableWidget* grid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) setCellText(grid, r, c, QString());
}

}  // namespace worklists
