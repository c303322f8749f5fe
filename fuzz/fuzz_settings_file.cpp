// libFuzzer harness: any bytes as the settings file str.ssi, decoded and read as the
// program reads it at start-up. A crash, a sanitizer report or a hang is a finding.
#include <cstddef>
#include <cstdint>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const app::SettingsRead read = app::parseSettingsLines(app::decodeSettingsText(bytes));
    // What was read must write back without failing.
    if (read.error.isEmpty()) {
        app::StoredSettings s = read.settings;
        for (auto& list : s.lists) list.rows.resize(static_cast<std::size_t>(list.rowCount));
        (void)app::encodeSettingsText(app::settingsLines(s));
    }
    return 0;
}
