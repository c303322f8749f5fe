// libFuzzer harness: any text as one row of a work item list (comma text). Besides
// crashes, checks the round trip: a row written and read again gives the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "worklists/comma_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString line =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList cells = worklists::fromCommaText(line);
    if (cells.size() > worklists::kListColumns) std::abort();
    QStringList row = cells;
    while (row.size() < worklists::kListColumns) row << QString();
    // NUL ends a line when read, and a line ends at CR or LF in the file: such cells
    // cannot come back whole, so the round trip is checked without them.
    for (const QString& c : row)
        if (c.contains(QChar(0)) || c.contains(u'\r') || c.contains(u'\n')) return 0;
    QStringList back = worklists::fromCommaText(worklists::toCommaText(row));
    while (back.size() < worklists::kListColumns) back << QString();
    for (int i = 0; i < worklists::kListColumns; ++i) {
        // An empty cell reads back as a single space, as the format has always done.
        const QString expected = row[i].isEmpty() ? QStringLiteral(" ") : row[i];
        if (back[i] != expected && !(row[i].isEmpty() && back[i].isEmpty())) std::abort();
    }
    return 0;
}
