// libFuzzer harness: a worksheet part read into a sheet (with a shared string table of a
// plain and a rich string, and the new workbook's styles), written back, edited and written
// again.
#include "engine/workbook.h"
#include "engine/xlsx/readers.h"
#include "fuzzed_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::readPart(data, size, "xl/worksheets/sheet1.xml", [](pugi::xml_document& doc) {
        static const std::vector<engine::xlsx::SharedString> strings = [] {
            std::vector<engine::xlsx::SharedString> out(2);
            out[0].text = "工程";
            out[1].text = "rich";
            out[1].rich = true;
            for (auto& s : out) s.held = s.text;
            return out;
        }();
        engine::Workbook wb("Book1", 1);
        auto sheet = wb.sheet(1);
        engine::xlsx::SheetSource source;
        source.partName = "xl/worksheets/sheet1.xml";
        const engine::xlsx::SheetContext ctx{&strings, wb.styles()->size(), "fuzz.xlsx"};
        engine::xlsx::readWorksheet(std::move(doc), ctx, *sheet, source);
        engine::xlsx::SharedStrings sst;
        engine::xlsx::worksheetPart(source, *sheet, true, sst, "");
        sheet->setText({1, 2, 1, 2}, "edited");
        sheet->applyStyle({1, 1, 2, 2}, [](engine::CellStyle& st) { st.fillColor = 3; });
        engine::xlsx::worksheetPart(source, *sheet, false, sst, "rId1");
    });
}
