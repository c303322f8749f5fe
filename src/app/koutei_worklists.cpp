// The main window's work item editor: opening it in either mode, the list tabs, the
// mode switch and closing.
#include "app/koutei.h"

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
    Label26->setText(QStringLiteral("▼ クリックして項目を選択できます"));
    Panel26->show();
    if (Panel25->isVisible()) closeEditor();
}

void Tkoutei::RadioButton6Click() {
    Label26->setStyleSheet(QStringLiteral("color:yellow;background:#000080;"));
    Label26->setText(QStringLiteral("▼ ダブルクリックして項目を編集できます"));
    Panel26->hide();
}

}  // namespace app
