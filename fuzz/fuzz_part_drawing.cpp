// libFuzzer harness: a drawing part read into a sheet's lines and drawn objects (its
// related parts missing), a line added and the part written back.
#include "engine/workbook.h"
#include "engine/xlsx/readers.h"
#include "fuzzed_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::readPart(data, size, "xl/drawings/drawing1.xml", [](pugi::xml_document& doc) {
        engine::Workbook wb("Book1", 1);
        auto sheet = wb.sheet(1);
        engine::xlsx::SheetSource source;
        source.partName = "xl/worksheets/sheet1.xml";
        source.drawingName = "xl/drawings/drawing1.xml";
        source.drawing = std::move(doc);
        engine::xlsx::readDrawing(source, *sheet, source.linesAsRead,
                                  [](std::string_view) -> const std::string* { return nullptr; });
        sheet->addLine(0, 0, 50, 50);
        engine::xlsx::drawingPart(source, *sheet);
    });
}
