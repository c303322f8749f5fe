// libFuzzer harness: the workbook window's side of an opened workbook. Each input is a
// workbook as fuzz_xlsx_reader builds it (the first byte picks the part the rest replaces);
// what opens is laid out and painted offscreen at its top and at its far end, printed over
// the area printing covers (cut to a page's worth of cells), and edited and undone.
// A crash, a sanitizer report or a hang is a finding.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/edit_commands.h"
#include "sheetview/sheet_view.h"

namespace {
constexpr const char* kParts[] = {
    "xl/worksheets/sheet1.xml",   "xl/styles.xml",
    "xl/sharedStrings.xml",       "xl/workbook.xml",
    "xl/drawings/drawing1.xml",   "[Content_Types].xml",
    "xl/_rels/workbook.xml.rels", "xl/worksheets/_rels/sheet1.xml.rels"};

// The same small workbook as fuzz_xlsx_reader's, so that the two share their seeds.
const std::vector<engine::xlsx::Part>& baseParts() {
    static const auto parts = [] {
        engine::Workbook wb("Book1", 2);
        auto s = wb.sheet(1);
        s->setText({1, 1, 1, 1}, "工程");
        s->setNumber({2, 2, 2, 2}, 45383);
        s->merge({3, 1, 4, 3});
        s->applyStyle({5, 1, 5, 2}, [](engine::CellStyle& st) { st.fillColor = 19; });
        s->addLine(10, 10, 100, 40);
        return engine::xlsx::readPackage(engine::xlsx::packageBytes(wb), "base.xlsx");
    }();
    return parts;
}

void paintView(const std::shared_ptr<engine::Worksheet>& sheet) {
    QUndoStack undo;
    sheetview::SheetView view(sheet, &undo);
    view.resize(480, 320);
    view.viewport()->grab();
    view.scrollToBottom();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.viewport()->grab();
    // Typed over a cell, a formula nested deep, then both taken back.
    undo.push(new sheetview::SetCellTextCommand(sheet, 1, 1, QStringLiteral("=") +
                                                             QString("TEXT(").repeated(200)));
    undo.push(new sheetview::SetCellTextCommand(sheet, 1, 1, QStringLiteral("edited")));
    undo.undo();
    undo.undo();
    view.viewport()->grab();
}

// What printing paints, over at most a page's worth of cells from the top left.
void paintPrinted(const engine::Worksheet& sheet) {
    engine::CellRect area = sheetprint::usedArea(sheet);
    area.bottom = std::min(area.bottom, area.top + 60);
    area.right = std::min(area.right, area.left + 40);
    QImage page(600, 400, QImage::Format_ARGB32);
    QPainter p(&page);
    sheetprint::paintArea(p, sheet, area);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    sheetprint::installFontSubstitutes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string name = kParts[data[0] % std::size(kParts)];
    std::vector<engine::xlsx::Part> parts = baseParts();
    for (auto& p : parts)
        if (p.name == name) p.content.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::shared_ptr<engine::Workbook> wb;
    try {
        wb = engine::xlsx::readWorkbook(engine::xlsx::zipPackage(parts), "fuzz.xlsx");
    } catch (const engine::Error&) {
        return 0;  // refused with a message: what a bad file should get
    }
    paintView(wb->sheet(1));
    paintPrinted(*wb->sheet(1));
    return 0;
}
