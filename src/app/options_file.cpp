// Reading and writing tarvelo.ini.
#include "app/options_file.h"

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
    return readOwnFile<OptionsRead>(path, QStringLiteral("オプションファイル"),
                                    [](const std::string& bytes) {
                                        QString text = QString::fromUtf8(bytes);
                                        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
                                        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                                        return parseOptionsLines(text.split(u'\n'));
                                    });
}

void writeOptionsFile(const QString& path, const StoredOptions& o) {
    writeOwnFile(path, (optionsLines(o).join(u'\n') + u'\n').toUtf8(),
                 QStringLiteral("オプションファイル"));
}

}  // namespace app
