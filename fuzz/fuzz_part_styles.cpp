// libFuzzer harness: a styles part read into a workbook's style book, a style added and the
// part written back.
#include "engine/style.h"
#include "engine/workbook.h"
#include "engine/xlsx/readers.h"
#include "fuzzed_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::readPart(data, size, "xl/styles.xml", [](pugi::xml_document& doc) {
        engine::Workbook wb("Book1", 1);
        auto& book = *wb.styles();
        engine::xlsx::readStyles(doc, "xl/styles.xml", book);
        const std::size_t asRead = book.size();
        auto sheet = wb.sheet(1);
        sheet->applyStyle({1, 1, 2, 2}, [](engine::CellStyle& st) { st.fillColor = 3; });
        engine::xlsx::stylesPart(doc, asRead, book);
    });
}
