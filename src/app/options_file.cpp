// Reading and writing tarvelo.ini.
#include "app/options_file.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

#include "core/atomic_file.h"
#include "core/excerpt.h"

namespace app {

namespace {
const QString kHolidays = QStringLiteral("holidays");
}  // namespace

QStringList optionsLines(const StoredOptions& o) {
    QStringList lines{kHolidays +
                      (o.holidayColouring ? QStringLiteral("=1") : QStringLiteral("=0"))};
    lines += o.otherLines;
    return lines;
}

OptionsRead parseOptionsLines(const QStringList& lines) {
    OptionsRead out;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || line.left(eq).trimmed() != kHolidays) {
            if (!line.isEmpty()) out.options.otherLines << line;
            continue;
        }
        const QString value = line.mid(eq + 1).trimmed();
        if (value == QStringLiteral("0") || value == QStringLiteral("1")) {
            out.options.holidayColouring = value == QStringLiteral("1");
        } else if (out.error.isEmpty()) {
            out.error =
                QStringLiteral("「%1」の値「%2」は 0 か 1 です (the value must be 0 or 1)")
                    .arg(kHolidays, QString::fromStdString(core::excerpt(value.toStdString())));
        }
    }
    return out;
}

OptionsFileRead readOptionsFile(const QString& path) {
    OptionsFileRead out;
    std::optional<std::string> bytes;
    try {
        bytes = core::readSmallFile(path.toStdString(), kMaxSettingsFileBytes);
    } catch (const core::FileError& e) {
        out.status = ReadStatus::Failed;
        out.read.error = QStringLiteral("オプションファイル: %1").arg(QString::fromUtf8(e.what()));
        return out;
    }
    if (!bytes) {
        out.status = ReadStatus::Missing;
        return out;
    }
    QString text = QString::fromUtf8(*bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.read = parseOptionsLines(text.split(u'\n'));
    if (!out.read.error.isEmpty()) {
        out.status = ReadStatus::Failed;
        out.read.error = QStringLiteral("オプションファイル「%1」: %2").arg(path, out.read.error);
    }
    return out;
}

void writeOptionsFile(const QString& path, const StoredOptions& o) {
    const QByteArray bytes = (optionsLines(o).join(u'\n') + u'\n').toUtf8();
    QDir().mkpath(QFileInfo(path).absolutePath());  // the user's folder on a first save
    try {
        core::writeFileAtomically(path.toStdString(),
                                  std::string_view(bytes.constData(), bytes.size()));
    } catch (const core::FileError& e) {
        throw std::runtime_error(QStringLiteral("オプションファイルを保存できません: %1")
                                     .arg(QString::fromUtf8(e.what()))
                                     .toStdString());
    }
}

}  // namespace app
