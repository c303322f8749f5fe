// The main window's work item editor: opening it in either mode, the list tabs, the
// mode switch and closing.
#include "app/koutei.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include "ui/dialogs.h"

namespace app {

// --- work item editor: opening, tabs, modes, closing ----------------------------------

void Tkoutei::showList(int list) {
    const auto g = grids();
    const auto t = tabs();
    for (int i = 0; i < 3; ++i) {
        g[static_cast<std::size_t>(i)]->setVisible(i == list);
        t[static_cast<std::size_t>(i)]->setEnabled(i != list);
    }
    Button5->setProperty("tag", list);
}

void Tkoutei::Button4Click() { showList(0); }
void Tkoutei::Button29Click() { showList(1); }
void Tkoutei::Button30Click() { showList(2); }

void Tkoutei::Button24Click() {
    ui::check(RadioButton6);
    Panel23->show();
    enlargeWithoutSavedPosition();
    Panel25->show();
    Panel26->hide();
}

void Tkoutei::Button5Click() {
    ui::check(RadioButton5);
    Panel23->show();
    enlargeWithSavedPosition();
    switch (Button5->property("tag").toInt()) {
        case 1: Button29Click(); break;
        case 2: Button30Click(); break;
        default: Button4Click(); break;
    }
}

void Tkoutei::Button27Click() {
    Button25Click();
    Panel23->hide();
    returnToNormalSize();
}

void Tkoutei::closeEditor() {
    try {
        Button27Click();
    } catch (const std::exception& e) {
        showError(
            QString::fromUtf8(e.what()));  // the settings were not saved: the editor stays open
    }
}

void Tkoutei::RadioButton5Click() {
    Label26->setStyleSheet(QStringLiteral("color:white;background:#000080;"));
    // Broken between phrases: the label is two lines high, and a break inside a word
    // ("できま / す") reads badly.
    Label26->setText(QStringLiteral("▼ クリックして項目を\n選択できます"));
    Panel26->show();
    if (Panel25->isVisible()) closeEditor();
}

void Tkoutei::RadioButton6Click() {
    Label26->setStyleSheet(QStringLiteral("color:yellow;background:#000080;"));
    Label26->setText(QStringLiteral("▼ ダブルクリックして項目を\n編集できます"));
    Panel26->hide();
}

// --- the lists' cells ------------------------------------------------------------------

namespace {
// The grid cell under a point of its viewport; -1 for the margin beyond the last column
// or row.
worklists::GridCell cellUnder(const QTableWidget* grid, QPoint at) {
    return {grid->columnAt(at.x()), grid->rowAt(at.y())};
}
}  // namespace

int Tkoutei::shownList() const {
    const auto g = grids();
    for (int i = 0; i < 3; ++i)
        if (g[static_cast<std::size_t>(i)]->isVisibleTo(Panel23)) return i;
    return 0;
}

void Tkoutei::StringGridMouseDown(int list, Qt::MouseButton button, QPoint at) {
    if (button != Qt::LeftButton) return;
    kept_[static_cast<std::size_t>(list)].press =
        cellUnder(grids()[static_cast<std::size_t>(list)], at);
}

void Tkoutei::StringGridMouseUp(int list, Qt::MouseButton button, QPoint at) {
    QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    worklists::KeptCells& kept = kept_[static_cast<std::size_t>(list)];
    kept.release = cellUnder(grid, at);
    if (RadioButton5->isChecked()) {
        // A cell in the margin picks nothing; the editor stays open for another click.
        if (!worklists::isInside(grid, kept.release)) return;
        Edit4->setText(
            worklists::pickedLabel(worklists::cellText(grid, kept.release.row, kept.release.col),
                                   ComboBox1->currentText(), RadioButton7->isChecked()));
        closeEditor();
        return;
    }
    if (button == Qt::RightButton) {
        const QPoint client = geometry().topLeft();
        PopupMenu1->popup({client.x() + at.x() + Panel23->x() + grid->x() + 20,
                           client.y() + at.y() + Panel23->y() + grid->y() + 40});
    } else {
        kept.selectionEndRow = kept.release.row;
    }
}

void Tkoutei::StringGridDblClick(int list) {
    const QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    const worklists::GridCell cell = kept_[static_cast<std::size_t>(list)].release;
    if (!worklists::isInside(grid, cell)) return;  // the margin: no cell to edit
    Edit7->setText(worklists::itemAt(grid, cell));
    Panel25->show();
}

void Tkoutei::Button28Click() {
    const int list = shownList();
    QTableWidget* grid = grids()[static_cast<std::size_t>(list)];
    const worklists::GridCell cell = kept_[static_cast<std::size_t>(list)].release;
    if (!worklists::isInside(grid, cell)) return;  // the margin: no cell to write
    worklists::setCellText(grid, cell.row, cell.col, Edit7->text());
    Panel25->hide();
}

void Tkoutei::N1Click() {
    const int list = shownList();
    const QString block = worklists::copyBlock(grids()[static_cast<std::size_t>(list)],
                                               kept_[static_cast<std::size_t>(list)]);
    if (block.isEmpty()) return;  // a block reaching into the margin: nothing is copied
    QGuiApplication::clipboard()->setText(block);
}

void Tkoutei::N2Click() {
    const int list = shownList();
    const int leftOut = worklists::pasteText(grids()[static_cast<std::size_t>(list)],
                                             kept_[static_cast<std::size_t>(list)],
                                             QGuiApplication::clipboard()->text());
    if (leftOut > 0) {
        ui::UserAttention attention;
        QMessageBox::warning(
            this, QStringLiteral("Tarvelo"),
            QStringLiteral("リストの最後の行より下になる %1 行は貼り付けませんでした。"
                           "入る分だけ貼り付けました。")
                .arg(leftOut));
    }
}

}  // namespace app
