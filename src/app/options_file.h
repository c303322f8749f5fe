// tarvelo.ini: options that str.ssi has no line for (its layout is read by other
// programs and stays as it is), kept beside it as "name=value" lines.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "app/settings_file.h"
#include "bars/progress_line.h"
#include "core/days_off.h"

namespace app {

inline constexpr const char* kOptionsFileName = "tarvelo.ini";

struct StoredOptions {
    bool holidayColouring = false;             // 祝日も着色
    bool saturdayColouring = false;            // 土曜も着色
    std::vector<core::ClosedDays> closedDays;  // the site's own, one "closed=" line each
    // 進捗線を引く: the colours (RRGGBB) and weights of its lines, written only when changed.
    bars::ProgressLineStyle progressLines;
    // Lines this version does not know (a later version's options, comments), written
    // back as they were so that nothing is lost.
    QStringList otherLines;
};

QStringList optionsLines(const StoredOptions& o);
// Whether every option is at its default (and no other line is kept): nothing to write.
bool allDefault(const StoredOptions& o);
// Every line read; `error` names the first value this version cannot take (the option
// keeps its default).
struct OptionsRead {
    StoredOptions options;
    QString error;
};
OptionsRead parseOptionsLines(const QStringList& lines);

using OptionsFileRead = OwnFileRead<OptionsRead>;
// UTF-8; a regular file of at most kMaxSettingsFileBytes.
OptionsFileRead readOptionsFile(const QString& path);
// Atomic; throws std::runtime_error with a message naming the file and the reason.
void writeOptionsFile(const QString& path, const StoredOptions& o);

}  // namespace app
