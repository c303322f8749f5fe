// The workbook both reader harnesses start from: a small one with text, a number, a merge,
// a fill and a line, so that every part below exists; the first byte of an input picks the
// part that the rest of the input replaces. The two harnesses share their seeds so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/workbook.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/writer.h"

namespace fuzz {

inline constexpr const char* kParts[] = {
    "xl/worksheets/sheet1.xml",   "xl/styles.xml",
    "xl/sharedStrings.xml",       "xl/workbook.xml",
    "xl/drawings/drawing1.xml",   "[Content_Types].xml",
    "xl/_rels/workbook.xml.rels", "xl/worksheets/_rels/sheet1.xml.rels"};

inline const std::vector<engine::xlsx::Part>& baseParts() {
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

// The package of the base workbook with the input's part in place (size >= 1).
inline std::string fuzzedPackage(const std::uint8_t* data, std::size_t size) {
    const std::string name = kParts[data[0] % std::size(kParts)];
    std::vector<engine::xlsx::Part> parts = baseParts();
    for (auto& p : parts)
        if (p.name == name) p.content.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    return engine::xlsx::zipPackage(parts);
}

}  // namespace fuzz
