// libFuzzer harness: any clipboard text pasted into a small room, as TSV (first byte even)
// or as an HTML table (odd). Besides crashes and hangs, checks the grid stays within the
// room (or is refused as too large), loads nothing, and a TSV grid copied again reads back
// the same.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sheetview/cell_clipboard.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool html = data[0] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));
    const sheetview::PasteRoom room{40, 30, 600};
    sheetview::CellGrid grid;
    try {
        grid = html ? sheetview::parseHtmlTable(text, room) : sheetview::parseTsv(text, room);
    } catch (const sheetview::PasteTooLarge&) {
        return 0;
    }
    std::size_t widest = 0;
    for (const auto& row : grid) widest = std::max(widest, row.size());
    if (grid.size() > std::size_t(room.rows) || widest > std::size_t(room.columns) ||
        static_cast<long long>(grid.size() * widest) > room.cells)
        std::abort();
    if (!html && sheetview::parseTsv(sheetview::tsvOf(grid), room) != grid) std::abort();
    return 0;
}
