// The main window and str.ssi (with tarvelo.ini beside it): the controls read into the
// stored settings and applied from them, the save and load buttons, where the files live.
#include "app/koutei.h"

#include "app/options_file.h"
#include "app/settings_file.h"

#include <QFileInfo>

namespace app {

// --- settings file ---------------------------------------------------------------------

StoredSettings Tkoutei::currentSettings() const {
    StoredSettings s;
    Panel23->storeSettings(s);
    Panel16->storeSettings(s);
    Panel15->storeSettings(s);
    return s;
}

void Tkoutei::Button25Click() {
    const QString path = settingsPath().write;
    if (!keepBeforeWrite_.isEmpty()) {
        keepSettingsBackup(keepBeforeWrite_);
        keepBeforeWrite_.clear();
    }
    writeSettingsFile(path, currentSettings());
    const StoredOptions options{.holidayColouring = CheckBoxHolidays->isChecked(),
                                .saturdayColouring = CheckBoxSaturdays->isChecked(),
                                .closedDays = closedDays_,
                                .progressLines = progressLines_,
                                .otherLines = optionsOtherLines_};
    // A user who never sets these finds str.ssi alone beside the program; once the file
    // is there, it follows every change, back to the defaults too.
    const SettingsPaths options_at = optionsPath();
    if (!allDefault(options) || QFileInfo::exists(options_at.write) ||
        QFileInfo::exists(options_at.read))
        writeOptionsFile(options_at.write, options);
}

SettingsPaths Tkoutei::optionsPath() const {
    return settingsPaths(programFolder_, userFolder_, QString::fromLatin1(kOptionsFileName));
}

// The options' own file: what it could not be read from is said in `message`.
void Tkoutei::loadOptions(QString& message) {
    const OptionsFileRead file = readOptionsFile(optionsPath().read);
    if (file.status == ReadStatus::Missing) return;
    // The start-up load comes before the input panel is built.
    inputPart.whenBuilt([this, holidays = file.read.options.holidayColouring,
                         saturdays = file.read.options.saturdayColouring] {
        CheckBoxHolidays->setChecked(holidays);
        CheckBoxSaturdays->setChecked(saturdays);
    });
    closedDays_ = file.read.options.closedDays;
    progressLines_ = file.read.options.progressLines;
    optionsOtherLines_ = file.read.options.otherLines;
    if (file.status == ReadStatus::Failed)
        message += (message.isEmpty() ? QString() : QStringLiteral("\n\n")) + file.read.error;
}

void Tkoutei::applySettings(const StoredSettings& s) {
    // The start-up load comes before the editor, the settings and the bar panel are built.
    editorPart.whenBuilt([this, s] { Panel23->applySettings(s); });
    settingsPart.whenBuilt([this, s] { Panel16->applySettings(s); });
    barPart.whenBuilt([this, s] { Panel15->applySettings(s); });
}

void Tkoutei::Button26Click() {
    QString message;
    const SettingsPaths paths = settingsPath();
    const SettingsFileRead file = readSettingsFile(paths.read);
    // A missing file: nothing stored yet, a first run.
    if (file.status != ReadStatus::Missing) applySettings(file.read.settings);
    if (file.status == ReadStatus::Failed) {
        message = file.read.error;
        // What could not be read must not be lost to the next save, which writes only what
        // was.
        if (keepBeforeWrite_.isEmpty() && keepsBeforeRewrite(paths)) {
            keepBeforeWrite_ = paths.read;
            message += QStringLiteral("\n\n次に保存するとき、今のファイルを「%1」として残します。")
                           .arg(settingsBackupPath(paths.read));
        }
    }
    loadOptions(message);
    if (message.isEmpty()) return;
    // During start-up the window is not on the screen yet: the message waits for it, so
    // that it opens over the window and not in a corner of the screen.
    if (isVisible())
        showError(message);
    else
        startUpError_ = message;
}

}  // namespace app
