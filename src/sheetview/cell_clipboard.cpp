// Quoting follows what spreadsheet applications write and read: a field in double quotes
// may hold tabs, line ends and doubled quotes; the last line end is no row of its own.
#include "sheetview/cell_clipboard.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace sheetview {

namespace {
// Quotes inside a text need no quoting, because parseTsv opens a quoted field only at a field's
// start: 5" goes out as it is, while "a" becomes """a""".
QString quoted(const QString& text) {
    if (!text.contains('\t') && !text.contains('\n') && !text.contains('\r') &&
        !text.startsWith('"'))
        return text;
    QString out = text;
    out.replace('"', QStringLiteral("\"\""));
    return '"' + out + '"';
}
}  // namespace

// Each row ends with a line feed, the last one too; parseTsv drops the empty row that this would
// otherwise leave.
QString tsvOf(const CellGrid& cells) {
    QString out;
    for (const auto& row : cells) {
        for (std::size_t c = 0; c < row.size(); ++c) out += (c ? "\t" : "") + quoted(row[c]);
        out += '\n';
    }
    return out;
}

namespace {
[[noreturn]] void tooLarge(long long cells) {
    throw PasteTooLarge(QStringLiteral("貼り付ける範囲が %1 セルを超えます: 貼り付けませんでした "
                                       "(more than %1 cells)")
                            .arg(cells)
                            .toStdString());
}
}  // namespace

CellGrid parseTsv(const QString& text, const PasteRoom& room) {
    CellGrid rows(1);
    QString field;
    bool inQuotes = false, quotedField = false;
    std::size_t widest = 0;
    // Fields past the sheet's last column are read over, not kept; rows past its last row
    // end the reading.
    const auto endField = [&] {
        if (rows.back().size() < static_cast<std::size_t>(room.columns)) {
            rows.back().push_back(field);
            widest = std::max(widest, rows.back().size());
            if (static_cast<long long>(rows.size()) * static_cast<long long>(widest) > room.cells)
                tooLarge(room.cells);
        }
        field.clear();
        quotedField = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (inQuotes) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                inQuotes = false;
            } else {
                field += ch;
            }
        } else if (ch == '"' && field.isEmpty() && !quotedField) {
            inQuotes = quotedField = true;
        } else if (ch == '\t') {
            endField();
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            if (rows.size() == static_cast<std::size_t>(room.rows)) return rows;
            rows.emplace_back();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || quotedField || !rows.back().empty()) endField();
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// Line feeds are replaced after the escaping, otherwise the break tags would be escaped too.
QString htmlOf(const CellGrid& cells) {
    QString out = QStringLiteral("<html><body><table>");
    for (const auto& row : cells) {
        out += QStringLiteral("<tr>");
        for (const auto& cell : row)
            out += QStringLiteral("<td>") + cell.toHtmlEscaped().replace('\n', "<br>") +
                   QStringLiteral("</td>");
        out += QStringLiteral("</tr>");
    }
    return out + QStringLiteral("</table></body></html>");
}

namespace {
// A pasted document loads nothing: no style sheet (@import, <link>) and no picture, from a
// file or anywhere else (a FIFO froze the window, /dev/zero filled its memory).
class PastedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// A table's spans as far as a sheet's width: a cell spanning a million columns made the
// text document build them all.
QString withSpansCapped(QString html, int most) {
    static const QRegularExpression span(
        QStringLiteral(R"((colspan|rowspan)(\s*=\s*["']?)(\d{4,}))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = span.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(at, m.capturedStart() - at) + m.captured(1) + m.captured(2);
        out += QString::number(std::min<qlonglong>(m.captured(3).left(9).toLongLong(), most));
        at = m.capturedEnd();
    }
    return out + html.mid(at);
}
}  // namespace

CellGrid parseHtmlTable(const QString& html, const PasteRoom& room) {
    // More cells than an edit takes are refused before the document builds them.
    static const QRegularExpression cellTag(QStringLiteral("<t[dh][\\s>/]"),
                                            QRegularExpression::CaseInsensitiveOption);
    long long tags = 0;
    for (auto it = cellTag.globalMatch(html); it.hasNext(); it.next())
        if (++tags > room.cells) tooLarge(room.cells);
    PastedDocument doc;
    doc.setHtml(withSpansCapped(html, kMaxPastedSpan));
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        // What lies past the sheet's edges is left out.
        const int rows = std::min(table->rows(), room.rows);
        const int columns = std::min(table->columns(), room.columns);
        if (static_cast<long long>(rows) * columns > room.cells) tooLarge(room.cells);
        CellGrid out(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                // A merged cell is read once, at its top-left; the rest stay empty.
                const bool own = cell.row() == r && cell.column() == c;
                out[static_cast<std::size_t>(r)].push_back(
                    own ? cursor.selectedText()
                              .replace(QChar::ParagraphSeparator, '\n')
                              .replace(QChar::LineSeparator, '\n')
                              .remove(QChar::ObjectReplacementCharacter)  // a picture
                        : QString());
            }
        return out;
    }
    return {};
}

// The caller owns the result until it hands it on, for instance to the clipboard.
QMimeData* mimeOf(const CellGrid& cells) {
    auto* data = new QMimeData;
    data->setText(tsvOf(cells));
    data->setHtml(htmlOf(cells));
    return data;
}

CellGrid gridOf(const QMimeData& data, const PasteRoom& room) {
    if (data.hasText() && !data.text().isEmpty()) return parseTsv(data.text(), room);
    if (data.hasHtml()) return parseHtmlTable(data.html(), room);
    return {};
}

}  // namespace sheetview
