// libFuzzer harness: the package's own parts: the input read as a relationships part (each
// target resolved against a sheet part), as content types, and as a theme's colours.
#include "engine/xlsx/readers.h"
#include "fuzzed_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::readPart(data, size, "xl/_rels/workbook.xml.rels", [](pugi::xml_document& doc) {
        for (const auto& rel : engine::xlsx::readRelationships(doc, "xl/worksheets/sheet1.xml"))
            engine::xlsx::relativeTarget("xl/workbook.xml", rel.target);
        engine::xlsx::appendRelationship(doc, engine::xlsx::unusedRelationshipId(doc), "drawing",
                                         "../drawings/drawing1.xml");
        engine::xlsx::readContentTypes(doc).of("xl/worksheets/sheet1.xml");
        engine::xlsx::readThemeColours(doc);
    });
}
