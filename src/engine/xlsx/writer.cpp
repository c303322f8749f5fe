// Assembles the parts of a workbook in package order and writes the file.
#include "engine/xlsx/writer.h"

#include "core/atomic_file.h"
#include "engine/error.h"
#include "engine/workbook.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

std::string packageBytes(const Workbook& wb) {
    std::vector<Part> parts;
    std::vector<Part> sheetParts;
    std::vector<Relationship> bookRels;
    std::vector<int> drawingNumbers;
    SharedStrings sst;

    int drawingCount = 0;
    for (int i = 1; i <= wb.sheetCount(); ++i) {
        const Worksheet& sheet = *wb.sheet(i);
        const std::string n = std::to_string(i);
        std::string drawingRel;
        if (!sheet.shapes().empty()) {
            const std::string d = std::to_string(++drawingCount);
            drawingNumbers.push_back(drawingCount);
            drawingRel = "rId1";
            sheetParts.push_back({"xl/drawings/drawing" + d + ".xml", drawingPart(sheet)});
            sheetParts.push_back(
                {"xl/worksheets/_rels/sheet" + n + ".xml.rels",
                 relationshipsPart({{drawingRel, "drawing", "../drawings/drawing" + d + ".xml"}})});
        }
        sheetParts.push_back({"xl/worksheets/sheet" + n + ".xml",
                              worksheetPart(sheet, i == wb.activeSheet(), sst, drawingRel)});
        bookRels.push_back({"rId" + n, "worksheet", "worksheets/sheet" + n + ".xml"});
    }
    const std::string next = std::to_string(wb.sheetCount() + 1);
    const std::string after = std::to_string(wb.sheetCount() + 2);
    bookRels.push_back({"rId" + next, "styles", "styles.xml"});
    bookRels.push_back({"rId" + after, "sharedStrings", "sharedStrings.xml"});

    std::vector<std::pair<std::string, std::string>> keptTypes;
    for (const auto& k : wb.keptParts()) keptTypes.emplace_back(k.name, k.contentType);
    parts.push_back(
        {"[Content_Types].xml", contentTypesPart(wb.sheetCount(), drawingNumbers, keptTypes)});
    parts.push_back({"_rels/.rels", packageRelationshipsPart()});
    parts.push_back({"docProps/app.xml", appPropertiesPart(wb)});
    parts.push_back({"docProps/core.xml", corePropertiesPart()});
    parts.push_back({"xl/workbook.xml", workbookPart(wb)});
    parts.push_back({"xl/_rels/workbook.xml.rels", relationshipsPart(bookRels)});
    parts.push_back({"xl/styles.xml", stylesPart(*wb.styles())});
    for (auto& p : sheetParts) parts.push_back(std::move(p));
    parts.push_back({"xl/sharedStrings.xml", sharedStringsPart(sst)});
    for (const auto& k : wb.keptParts()) parts.push_back({k.name, k.bytes});
    return zipPackage(parts);
}

void writeWorkbook(const Workbook& wb, const std::string& path) {
    try {
        core::writeFileAtomically(path, packageBytes(wb));
    } catch (const core::FileError& e) {
        throw Error(e.what());
    }
}

}  // namespace engine::xlsx
