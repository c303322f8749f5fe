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

// The files this program keeps beside str.ssi (str.ssi itself, tarvelo.ini): a regular
// file of at most kMaxSettingsFileBytes, read whole; `what` names the file in the message
// of one that cannot be read ("設定ファイル: reason"), error empty otherwise.
struct OwnFileRead {
    ReadStatus status = ReadStatus::Read;  // never Failed for a file's content
    std::string bytes;
    QString error;
};
OwnFileRead readOwnFile(const QString& path, const QString& what);
// Atomic, making the user's folder on a first save; throws std::runtime_error
// "<what>を保存できません: reason".
void writeOwnFile(const QString& path, const QByteArray& bytes, const QString& what);

struct SettingsFileRead {
    ReadStatus status = ReadStatus::Read;
    SettingsRead read;  // error names the file when status is Failed
};
// A regular file of at most kMaxSettingsFileBytes; anything else is reported as unreadable.
inline constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;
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
