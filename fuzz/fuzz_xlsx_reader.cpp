// libFuzzer harness: a workbook whose one part is the fuzzer's (the first byte picks which:
// the sheet, styles, shared strings, workbook, drawing, content types or a relationships
// part) is opened, written again from the model, edited and saved. A refusal is the
// expected answer to most inputs; a crash, a sanitizer report or a hang is a finding.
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

namespace {
constexpr const char* kParts[] = {
    "xl/worksheets/sheet1.xml",   "xl/styles.xml",
    "xl/sharedStrings.xml",       "xl/workbook.xml",
    "xl/drawings/drawing1.xml",   "[Content_Types].xml",
    "xl/_rels/workbook.xml.rels", "xl/worksheets/_rels/sheet1.xml.rels"};

// A small workbook with text, a merge, a style and a line: every part above exists.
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string name = kParts[data[0] % std::size(kParts)];
    std::vector<engine::xlsx::Part> parts = baseParts();
    for (auto& p : parts)
        if (p.name == name) p.content.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        const auto wb = engine::xlsx::readWorkbook(engine::xlsx::zipPackage(parts), "fuzz.xlsx");
        engine::xlsx::packageBytes(*wb, true);
        auto sheet = wb->sheet(1);
        sheet->setText({1, 2, 1, 2}, "edited");
        sheet->applyStyle({1, 1, 2, 2}, [](engine::CellStyle& st) { st.fillColor = 3; });
        sheet->addLine(0, 0, 50, 50);
        engine::xlsx::packageBytes(*wb);
    } catch (const engine::Error&) {
        // refused with a message: what a bad file should get
    }
    return 0;
}
