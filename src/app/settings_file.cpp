// Reading and writing str.ssi.
#include "app/settings_file.h"

#include "app/cp932_text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

#include "core/atomic_file.h"
#include "core/excerpt.h"
#include "core/whole_number.h"
#include "worklists/comma_text.h"

namespace app {

namespace {
// Converts settings between StoredSettings, text lines and file bytes, and moves those bytes to
// and from disk. Reading goes through readOwnFileBytes, decodeSettingsText and parseSettingsLines;
// writing goes through settingsLines, encodeSettingsText and writeOwnFile. A value is known only
// by its line's position, so settingsLines and parseSettingsLines must change together.
// settingsPaths picks the files, and a backup has to be taken before the write that replaces the
// old content.
constexpr int kOptionLines = 11;

std::optional<int> wholeNumber(const QString& text) {
    return core::parseWholeNumber(text.toStdString());
}

// Compares text, not numbers: "1" is taken, while "01" or "1 " gives nullopt.
std::optional<int> choice(const QString& line, int last) {
    for (int v = 0; v <= last; ++v)
        if (line == QString::number(v)) return v;
    return std::nullopt;  // a value the format does not list changes nothing
}

QString lineMissing(int index) {
    return QStringLiteral("設定ファイルが途中で終わっています (%1 行目がありません)")
        .arg(index + 1);
}
}  // namespace

// The reader finds the next list by counting rows, so each list needs a rowCount of at least 1 and
// exactly that many rows, and there must be three lists. Otherwise later lines are read as
// something else.
QStringList settingsLines(const StoredSettings& s) {
    QStringList out;
    for (const StoredList& list : s.lists) {
        out << QString::number(list.rowCount);
        for (const QStringList& row : list.rows) out << worklists::toCommaText(row);
    }
    out << QString::number(s.drawingMode.value_or(0)) << QString::number(s.barMode.value_or(0))
        << QString::number(s.floorPlacement.value_or(0))
        << QString::number(s.textPosition.value_or(0));
    for (const auto& name : s.tabNames) out << name.value_or(QString());
    // The bar style goes out twice, which brings the option lines to eleven; parseSettingsLines
    // reads the first of the two.
    out << QString::number(s.lastList.value_or(0)) << QString()  // the reserved line
        << QString::number(s.barStyle.value_or(0)) << QString::number(s.barStyle.value_or(0));
    return out;
}

SettingsRead parseSettingsLines(const QStringList& lines) {
    SettingsRead r;
    StoredSettings& s = r.settings;
    int at = 0;
    for (int list = 0; list < 3; ++list) {
        if (at >= lines.size()) {
            r.error = lineMissing(at);
            return r;
        }
        const auto count = wholeNumber(lines[at]);
        // Unlike a bad option, a bad count ends the reading: without it there is no telling where
        // the next list starts. Lists already read stay in the result.
        if (!count) {
            r.error = QStringLiteral("設定ファイルの %1 行目「%2」は整数ではありません")
                          .arg(at + 1)
                          .arg(QString::fromStdString(core::excerpt(lines[at].toStdString())));
            return r;
        }
        ++at;
        // A count of 0 or less still has one row line after it.
        const int rows = std::max(*count, 1);
        // A count beyond the lines left: the file ends early, and the rows it still holds
        // are the list (a count of millions makes no list of that many empty rows).
        const int present = static_cast<int>(std::min<qsizetype>(rows, lines.size() - at));
        // Added before its rows are read, so a list cut short is kept too. With a count of 5 and
        // only 3 lines left, the list gets 3 rows and a rowCount of 3, and the error names the
        // line after the last.
        StoredList& stored = s.lists.emplace_back();
        stored.rowCount = std::max(present, 1);
        for (int i = 0; i < present; ++i)
            stored.rows.push_back(worklists::fromCommaText(lines[at++]));
        if (present < rows) {
            r.error = lineMissing(static_cast<int>(lines.size()));
            return r;
        }
    }
    // From here `at` stays on the first option line, and options are addressed by their offset
    // from it.
    auto line = [&](int offset) -> const QString* {
        return at + offset < lines.size() ? &lines[at + offset] : nullptr;
    };
    // Option lines in order; the file may end anywhere among them.
    for (int offset = 0; offset < kOptionLines - 1; ++offset) {
        if (offset == 8) continue;  // the reserved line is never looked at
        const QString* l = line(offset);
        if (!l) {
            r.error = lineMissing(at + offset);
            return r;
        }
        switch (offset) {
            case 0:
                if (auto v = choice(*l, 1)) s.drawingMode = v;
                break;
            case 1:
                if (auto v = choice(*l, 1)) s.barMode = v;
                break;
            case 2:
                if (auto v = choice(*l, 1)) s.floorPlacement = v;
                break;
            case 3:
                if (auto v = choice(*l, 2)) s.textPosition = v;
                break;
            case 4:
            case 5:
            // Offsets 4 to 6 are tabs 0 to 2. An empty line is a caption too: it sets the name to
            // an empty text.
            case 6: s.tabNames[static_cast<std::size_t>(offset - 4)] = *l; break;
            case 7:
                if (auto v = choice(*l, 2)) s.lastList = v;
                break;
            case 9:
                if (auto v = choice(*l, 1)) s.barStyle = v;
                break;
        }
    }
    return r;
}

QStringList decodeSettingsText(const QByteArray& bytes) {
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16, QStringConverter::Flag::Stateless);
        text = utf16.decode(bytes);  // the decoder reads the mark and drops it
    } else {
        text = decodeCp932(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines << text.mid(start, i - start);
        // CR LF is one line end. Counting it as two would add an empty line after each value and
        // shift every position.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Only an unfinished last line is added here, so a closing line end makes no extra empty line:
    // "a", CR LF, "b" gives two lines, with or without a final CR LF.
    if (start < text.size()) lines << text.mid(start);
    return lines;
}

QByteArray encodeSettingsText(const QStringList& lines) {
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    // Text the code page cannot hold is written as UTF-8 rather than lost.
    if (std::optional<QByteArray> bytes = encodeCp932(text)) return *std::move(bytes);
    // The mark is what makes decodeSettingsText read these bytes as UTF-8; without it they would
    // be taken for CP932.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

OwnFileBytes readOwnFileBytes(const QString& path, const QString& what) {
    OwnFileBytes out;
    try {
        std::optional<std::string> bytes =
            core::readSmallFile(path.toStdString(), kMaxSettingsFileBytes);
        // No value means there is no file, which is kept apart from a failure: the status is
        // Missing and the error stays empty.
        if (bytes)
            out.bytes = *std::move(bytes);
        else
            out.status = ReadStatus::Missing;
    } catch (const core::FileError& e) {
        out.status = ReadStatus::Failed;
        out.error = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(e.what()));
    }
    return out;
}

void writeOwnFile(const QString& path, const QByteArray& bytes, const QString& what) {
    QDir().mkpath(QFileInfo(path).absolutePath());  // the user's folder on a first save
    try {
        core::writeFileAtomically(
            path.toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const core::FileError& e) {
        throw std::runtime_error(QStringLiteral("%1を保存できません: %2")
                                     .arg(what, QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

// Content that stops parsing gives Failed, yet the settings read before that point remain in
// `read`. A file that cannot be read at all leaves them empty.
SettingsFileRead readSettingsFile(const QString& path) {
    return readOwnFile<SettingsRead>(
        path, QStringLiteral("設定ファイル"), [](const std::string& bytes) {
            return parseSettingsLines(
                decodeSettingsText(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
        });
}

SettingsPaths settingsPaths(const QString& programFolder, const QString& userFolder,
                            const QString& fileName) {
    const QString beside = QDir(programFolder).filePath(fileName);
    if (core::canReplace(beside.toStdString())) return {beside, beside};
    const QString own = QDir(userFolder).filePath(fileName);
    // Until the user's own copy exists, the two paths differ: reading uses the file beside the
    // program, while saving creates the copy.
    return {QFileInfo::exists(own) ? own : beside, own};
}

QString settingsBackupPath(const QString& path) { return path + QStringLiteral(".bak"); }

bool keepsBeforeRewrite(const SettingsPaths& paths) {
    // With different paths the save leaves the file that was read untouched, so it needs no
    // backup.
    return paths.read == paths.write && QFileInfo(paths.read).isFile();
}

// Has to run before writeSettingsFile on the same path; afterwards the old content is already
// replaced.
void keepSettingsBackup(const QString& path) {
    try {
        core::keepAside(path.toStdString(), settingsBackupPath(path).toStdString());
    } catch (const core::FileError& e) {
        throw std::runtime_error(QStringLiteral("設定ファイルの控えを残せません: %1")
                                     .arg(QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

void writeSettingsFile(const QString& path, const StoredSettings& s) {
    // The whole content is built in memory before the disk is touched.
    writeOwnFile(path, encodeSettingsText(settingsLines(s)), QStringLiteral("設定ファイル"));
}

}  // namespace app
