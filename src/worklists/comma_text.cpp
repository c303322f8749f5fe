// Comma text writing and reading.
#include "worklists/comma_text.h"

namespace worklists {

namespace {
// NUL is left out on purpose: it does not cause quoting, and fromCommaText takes it as the end of
// the line.
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
}  // namespace

// An empty cell is written as nothing between its commas, so it comes back from fromCommaText as
// one space.
QString toCommaText(const QStringList& cells) {
    QStringList out;
    for (const QString& cell : cells) {
        bool quote = false;
        for (QChar c : cell)
            if (c == u',' || c == u'"' || isBlank(c)) quote = true;
        out << (quote ? QStringLiteral("\"") +
                            QString(cell).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                            QStringLiteral("\"")
                      : cell);
    }
    return out.join(u',');
}

QStringList fromCommaText(const QString& line) {
    QStringList items;
    const qsizetype n = line.indexOf(QChar(0)) >= 0 ? line.indexOf(QChar(0)) : line.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(line[p])) ++p;
    };
    skipBlanks();
    // A blank ends an unquoted item just as a comma does, so a b gives two items. A comma where an
    // item should start gives an empty one, so a,,b gives three.
    while (p < n) {
        QString item;
        if (line[p] == u'"') {
            ++p;
            // A doubled quote inside the quotes stands for one; without a closing quote the item
            // runs on to n.
            while (p < n) {
                if (line[p] == u'"') {
                    if (p + 1 < n && line[p + 1] == u'"') {
                        item += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += line[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && line[p].unicode() > 32 && line[p] != u',') ++p;
            item = line.mid(start, p - start);
        }
        items << item;
        skipBlanks();
        if (p < n && line[p] == u',') {
            // After a final comma the loop has nothing left to read, so the empty last item is
            // added here: "a," gives two items.
            if (p + 1 == n) items << QString();
            ++p;
            skipBlanks();
        }
    }
    QStringList cells;
    for (const QString& item : items.mid(0, kListColumns))
        cells << (item.isEmpty() ? QStringLiteral(" ") : item);
    return cells;
}

}  // namespace worklists
