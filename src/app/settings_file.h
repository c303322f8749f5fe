// The settings file str.ssi: the three work item lists, the tab names, the last list
// and the options, one value a line. Text here, controls in the main window.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace app {

inline constexpr const char* kSettingsFileName = "str.ssi";

struct StoredList {
    int rowCount = 1;
    std::vector<QStringList> rows;  // rows read so far from row 0, each at most 4 items
};

// What a file holds. When read, an option is empty where the line held a value the
// file format does not list (or the file ended before it).
struct StoredSettings {
    std::vector<StoredList> lists;      // up to three, in list order
    std::optional<int> drawingMode;     // 0 date mode, 1 column mode (settings panel)
    std::optional<int> barMode;         // the same choice on the bar panel
    std::optional<int> floorPlacement;  // 0 before the item, 1 after it
    std::optional<int> textPosition;    // 0 top, 1 centre, 2 bottom
    std::array<std::optional<QString>, 3> tabNames;
    std::optional<int> lastList;  // 0, 1, 2
    std::optional<int> barStyle;  // 0 line, 1 fill
};

struct SettingsRead {
    StoredSettings settings;  // everything read before `error`
    QString error;            // empty when the whole file was read
};

// The lines of a file; every option must be set.
QStringList settingsLines(const StoredSettings& s);
SettingsRead parseSettingsLines(const QStringList& lines);

// Bytes <-> lines: CP932 unless a UTF-8 or UTF-16 byte-order mark says otherwise; lines
// end at CR LF, CR or LF. Writing uses CP932 when every character fits, else UTF-8 with
// a byte-order mark, each line ended by CR LF.
QStringList decodeSettingsText(const QByteArray& bytes);
QByteArray encodeSettingsText(const QStringList& lines);

enum class ReadStatus { Read, Missing, Failed };

// A regular file of at most this size; anything else is reported as unreadable.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// The files this program keeps beside str.ssi (str.ssi itself, tarvelo.ini), read whole.
// `what` names the file in the message of one that cannot be read ("設定ファイル: reason").
struct OwnFileBytes {
    ReadStatus status = ReadStatus::Read;  // Read, Missing, or Failed with `error`
    std::string bytes;
    QString error;
};
OwnFileBytes readOwnFileBytes(const QString& path, const QString& what);

// Such a file read and parsed. Missing: a first run, the defaults hold. Failed: the
// file cannot be read, or `read.error` says what in its content cannot be taken.
template <class Parsed>
struct OwnFileRead {
    ReadStatus status = ReadStatus::Read;
    Parsed read;  // read.error names the file when status is Failed
};

// `parse` turns the bytes into a Parsed, whose QString `error` is set for content it
// cannot take; the message then names the file: "<what>「<path>」: error".
template <class Parsed, class Parse>
OwnFileRead<Parsed> readOwnFile(const QString& path, const QString& what, Parse&& parse) {
    OwnFileRead<Parsed> out;
    const OwnFileBytes file = readOwnFileBytes(path, what);
    out.status = file.status;
    out.read.error = file.error;
    if (file.status != ReadStatus::Read) return out;
    out.read = parse(file.bytes);
    if (!out.read.error.isEmpty()) {
        out.status = ReadStatus::Failed;
        out.read.error = QStringLiteral("%1「%2」: %3").arg(what, path, out.read.error);
    }
    return out;
}

// Atomic, making the user's folder on a first save; throws std::runtime_error
// "<what>を保存できません: reason".
void writeOwnFile(const QString& path, const QByteArray& bytes, const QString& what);

using SettingsFileRead = OwnFileRead<SettingsRead>;
SettingsFileRead readSettingsFile(const QString& path);

// Where str.ssi is read and written: beside the program, when it may be written there (an
// installed program's folder may not be); otherwise the user's own copy in `userFolder`,
// read from beside the program until that copy is first written.
struct SettingsPaths {
    QString read;
    QString write;
};
// `fileName` names another file kept the same way (the options file).
SettingsPaths settingsPaths(const QString& programFolder, const QString& userFolder,
                            const QString& fileName = QString::fromLatin1(kSettingsFileName));

// A settings file that could not be read is kept beside itself before it is rewritten.
QString settingsBackupPath(const QString& path);  // path + ".bak"
// Whether a read that failed must keep the file before the next save: only when the next
// save rewrites that very file, and only a regular file (anything else holds no lists).
bool keepsBeforeRewrite(const SettingsPaths& paths);
// Throws std::runtime_error with a message naming the files and the reason.
void keepSettingsBackup(const QString& path);

// Atomic; throws std::runtime_error with a message naming the file and the reason.
void writeSettingsFile(const QString& path, const StoredSettings& s);

}  // namespace app
