// Reading and writing tarvelo.ini.
#include "app/options_file.h"

#include "bars/bar_fields.h"
#include "core/excerpt.h"

namespace app {

namespace {
// These names are both written and matched, with case counting. After a rename, lines in existing
// files would fall under otherLines and their options would go back to the defaults.
const QString kHolidays = QStringLiteral("holidays");
const QString kSaturdays = QStringLiteral("saturdays");
const QString kClosed = QStringLiteral("closed");  // one a line, as the closed-day list writes it

const QString kProgressLine = QStringLiteral("progress-line");  // RRGGBB,weight
const QString kAsOfLine = QStringLiteral("as-of-line");

// The equals sign is included, so kHolidays + flag(true) gives "holidays=1".
QString flag(bool on) { return on ? QStringLiteral("=1") : QStringLiteral("=0"); }

// A line's colour and weight as the file holds them: RRGGBB, as a bar plan writes a
// colour, and points.
QString lineText(std::uint32_t rgb, double weight) {
    // arg() formats the number with a decimal point whatever the user's locale, so the comma stays
    // free as the separator readLine splits on.
    return QStringLiteral("%1,%2").arg(QString::fromStdString(bars::colourText(rgb))).arg(weight);
}

// On false, rgb and weight are both untouched: the weight is checked before the colour is stored,
// and it is assigned last. The caller can therefore pass the option's own fields and keep their
// values on a bad line.
bool readLine(const QString& value, std::uint32_t& rgb, double& weight) {
    const QStringList parts = value.split(u',');
    // Exactly two parts are needed, so a weight typed with a decimal comma, as in "FF0000,1,5", is
    // refused.
    if (parts.size() != 2) return false;
    bool number = false;
    const double w = parts[1].trimmed().toDouble(&number);
    if (!number || w < bars::kLeastLineWeight || w > bars::kMostLineWeight) return false;
    try {
        rgb = bars::panelColour(parts[0].trimmed().toStdString());
    } catch (const std::invalid_argument&) {
        // A colour that cannot be read becomes an ordinary refusal, so one bad value does not stop
        // the reading of the whole file.
        return false;
    }
    weight = w;
    return true;
}
}  // namespace

QStringList optionsLines(const StoredOptions& o) {
    QStringList lines{kHolidays + flag(o.holidayColouring), kSaturdays + flag(o.saturdayColouring)};
    for (const core::ClosedDays& c : o.closedDays)
        lines << kClosed + u'=' + QString::fromStdString(core::closedDaysLine(c));
    // A default-made style is the yardstick: a line is written only where colour or weight differs
    // from it. A file without the line therefore takes whatever the default is when it is read.
    const bars::ProgressLineStyle plain;
    const bars::ProgressLineStyle& style = o.progressLines;
    if (style.rgb != plain.rgb || style.weight != plain.weight)
        lines << kProgressLine + u'=' + lineText(style.rgb, style.weight);
    if (style.asOfRgb != plain.asOfRgb || style.asOfWeight != plain.asOfWeight)
        lines << kAsOfLine + u'=' + lineText(style.asOfRgb, style.asOfWeight);
    // Unknown lines go last, so a comment that stood among the options moves to the end on the
    // next save.
    lines += o.otherLines;
    return lines;
}

// A bad value never ends the loop; the lines after it are still read. When a name is repeated, the
// last good value wins for flags and line styles, while "closed" lines add up.
OptionsRead parseOptionsLines(const QStringList& lines) {
    OptionsRead out;
    const auto fault = [&](const QString& why) {
        // Keeps the first fault only; later ones are dropped.
        if (out.error.isEmpty()) out.error = why;
    };
    for (const QString& line : lines) {
        // Splits at the first equals sign. A line without one gets an empty key, matches no option
        // and is kept as it is.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? QString() : line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == kClosed) {
            try {
                // One line may yield several entries. If parsing throws, nothing from that line
                // has been added yet.
                for (auto& c : core::parseClosedDays(value.toStdString()))
                    out.options.closedDays.push_back(c);
            } catch (const core::ClosedDaysError& e) {
                fault(QString::fromUtf8(e.what()));
            }
            continue;
        }
        if (key == kProgressLine || key == kAsOfLine) {
            bars::ProgressLineStyle& style = out.options.progressLines;
            const bool progress = key == kProgressLine;
            if (!readLine(value, progress ? style.rgb : style.asOfRgb,
                          progress ? style.weight : style.asOfWeight))
                fault(QStringLiteral("「%1」の値「%2」は RRGGBB,太さ (%3 から %4 pt) です "
                                     "(a colour and a weight)")
                          .arg(key, QString::fromStdString(core::excerpt(value.toStdString())))
                          .arg(bars::kLeastLineWeight)
                          .arg(bars::kMostLineWeight));
            continue;
        }
        bool* target = key == kHolidays    ? &out.options.holidayColouring
                       : key == kSaturdays ? &out.options.saturdayColouring
                                           : nullptr;
        if (!target) {
            // The untrimmed line is kept, not key and value. Empty lines are dropped, or the one
            // after the file's last newline would be added again at every save.
            if (!line.isEmpty()) out.options.otherLines << line;
            continue;
        }
        if (value == QStringLiteral("0") || value == QStringLiteral("1"))
            *target = value == QStringLiteral("1");
        else
            fault(QStringLiteral("「%1」の値「%2」は 0 か 1 です (the value must be 0 or 1)")
                      .arg(key, QString::fromStdString(core::excerpt(value.toStdString()))));
    }
    return out;
}

OptionsFileRead readOptionsFile(const QString& path) {
    return readOwnFile<OptionsRead>(path, QStringLiteral("オプションファイル"),
                                    [](const std::string& bytes) {
                                        QString text = QString::fromUtf8(bytes);
                                        // A byte order mark left in front would become part of the
                                        // first key, and that option would not be recognised.
                                        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
                                        // Otherwise a carriage return would stay on each unknown
                                        // line, and a blank line would no longer count as empty.
                                        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                                        return parseOptionsLines(text.split(u'\n'));
                                    });
}

// Button25Click uses this to decide whether to create the file at all. An option added to
// StoredOptions must be tested here too, or changing it alone would not be saved while no file
// exists.
bool allDefault(const StoredOptions& o) {
    return !o.holidayColouring && !o.saturdayColouring && o.closedDays.empty() &&
           o.progressLines == bars::ProgressLineStyle{} && o.otherLines.isEmpty();
}

void writeOptionsFile(const QString& path, const StoredOptions& o) {
    writeOwnFile(path, (optionsLines(o).join(u'\n') + u'\n').toUtf8(),
                 QStringLiteral("オプションファイル"));
}

}  // namespace app
