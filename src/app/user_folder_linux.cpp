// The user's configuration folder of the program, as Qt names it on Linux.
#include <QStandardPaths>

#include "app/user_folder.h"

namespace app {

QString userSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

}  // namespace app
