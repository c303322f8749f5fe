// The main window's side of the work item editor (worklists/work_item_editor.h): opening it
// in either mode at the enlarged size, and closing it after str.ssi is saved.
#include "app/koutei.h"

namespace app {

void Tkoutei::Button24Click() {
    Panel23->openForEditing();
    enlargeWithoutSavedPosition();
}

void Tkoutei::pickWorkItem(int list) {
    Panel23->openForPicking(list);
    enlargeWithSavedPosition();
}

void Tkoutei::closeEditor() {
    try {
        Button25Click();
    } catch (const std::exception& e) {
        showError(
            QString::fromUtf8(e.what()));  // the settings were not saved: the editor stays open
        return;
    }
    Panel23->hide();
    returnToNormalSize();
}

}  // namespace app
