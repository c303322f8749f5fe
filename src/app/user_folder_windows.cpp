// %APPDATA% (the roaming profile), where Windows programs keep their users' settings.
#include <QDir>
#include <QStandardPaths>

#include "app/user_folder.h"

namespace app {

QString userSettingsFolder() {
    const QString roaming = qEnvironmentVariable("APPDATA");
    if (roaming.isEmpty())
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(QDir::fromNativeSeparators(roaming)).filePath(QStringLiteral("Tarvelo"));
}

}  // namespace app
