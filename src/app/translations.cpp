// qtbase_ja.qm from Qt's translations folder (Debian: qt6-translations-l10n).
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

// Installs Qt's Japanese catalogue at most once per process. A failed load leaves the static
// pointer null, so a later call tries again.
bool installQtTranslations(const QLocale& locale) {
    if (locale.language() != QLocale::Japanese) return false;
    static QTranslator* installed = nullptr;
    if (installed) return true;
    // The application object is the parent, so the translator is destroyed along with it.
    auto* qtbase = new QTranslator(QCoreApplication::instance());
    if (!qtbase->load(QStringLiteral("qtbase_ja"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtbase;
        return false;
    }
    QCoreApplication::installTranslator(qtbase);
    installed = qtbase;
    return true;
}

}  // namespace app
