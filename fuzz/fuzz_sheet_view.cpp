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

#include "engine/error.h"
#include "engine/xlsx/reader.h"
#include "fuzzed_workbook.h"
#include "sheetprint/page_plan.h"
#include "sheetprint/sheet_painter.h"
#include "sheetview/edit_commands.h"
#include "sheetview/sheet_view.h"

namespace {
void paintView(const std::shared_ptr<engine::Worksheet>& sheet) {
    QUndoStack undo;
    sheetview::SheetView view(sheet, &undo);
    view.resize(480, 320);
    view.viewport()->grab();
    view.scrollToBottom();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    view.viewport()->grab();
    // Typed over a cell, a formula nested deep, then both taken back.
    undo.push(new sheetview::SetCellTextCommand(
        sheet, 1, 1, QStringLiteral("=") + QString("TEXT(").repeated(200)));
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
    std::shared_ptr<engine::Workbook> wb;
    try {
        wb = engine::xlsx::readWorkbook(fuzz::fuzzedPackage(data, size), "fuzz.xlsx");
    } catch (const engine::Error&) {
        return 0;  // refused with a message: what a bad file should get
    }
    paintView(wb->sheet(1));
    paintPrinted(*wb->sheet(1));
    return 0;
}
