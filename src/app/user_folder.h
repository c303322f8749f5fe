// Where the settings files go when the program's own folder may not be written.
#pragma once

#include <QString>

namespace app {

// ~/.config/Tarvelo/Tarvelo on Linux, %APPDATA%\Tarvelo on Windows.
QString userSettingsFolder();

}  // namespace app
