// Qt's own texts (file dialogs, message box buttons, the colour dialog) in Japanese when
// the system speaks Japanese.
#pragma once

#include <QLocale>

namespace app {

// Loads Qt's Japanese translations into the application when `locale` is Japanese; true
// when they were found and installed.
bool installQtTranslations(const QLocale& locale);

}  // namespace app
