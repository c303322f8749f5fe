// The program's set-up before its main window.
#include "app/program.h"

#include <QApplication>

#include "app/translations.h"
#include "automation/builtin/builtin_engine.h"
#include "sheetview/workbook_windows.h"

namespace app {

void setUpProgram(QApplication& application) {
    automation::registerBuiltinEngine();
    application.setApplicationName(QStringLiteral("Tarvelo"));
    application.setOrganizationName(QStringLiteral("Tarvelo"));
    installQtTranslations(QLocale::system());
    // Workbooks made visible open in windows of their own, which outlive the main window:
    // the program ends when the last window closes.
    sheetview::installWorkbookWindows();
}

}  // namespace app
