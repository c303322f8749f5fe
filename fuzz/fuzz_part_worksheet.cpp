// libFuzzer harness: a worksheet part read into a sheet (with a shared string table of a
// plain and a rich string, and the new workbook's styles) both ways, its rows piece by piece
// and as one document, which must agree; then written back, edited and written again.
#include <cstdlib>

#include "engine/workbook.h"
#include "engine/xlsx/readers.h"
#include "engine/xlsx/source.h"

namespace {
const std::vector<engine::xlsx::SharedString>& strings() {
    static const std::vector<engine::xlsx::SharedString> out = [] {
        std::vector<engine::xlsx::SharedString> s(2);
        s[0].text = "工程";
        s[1].text = "rich";
        s[1].rich = true;
        for (auto& one : s) one.held = one.text;
        return s;
    }();
    return out;
}

struct Read {
    engine::Workbook wb{"Book1", 1};
    engine::xlsx::SheetSource source;
    bool refused = false;
    std::string written;

    Read(std::string bytes, bool whole) {
        source.partName = "xl/worksheets/sheet1.xml";
        engine::xlsx::SheetContext ctx{&strings(), wb.styles()->size(), "fuzz.xlsx"};
        ctx.wholeDocument = whole;
        try {
            engine::xlsx::readWorksheet(bytes, ctx, *wb.sheet(1), source);
            engine::xlsx::SharedStrings sst;
            written = engine::xlsx::worksheetPart(source, *wb.sheet(1), true, sst, "");
        } catch (const engine::xlsx::Malformed&) {
            refused = true;  // refused with a message: what a bad part should get
        } catch (const engine::Error&) {
            refused = true;
        }
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Read pieces(bytes, false);
    const Read whole(bytes, true);
    if (pieces.refused != whole.refused || pieces.written != whole.written) std::abort();
    if (pieces.refused) return 0;
    auto sheet = pieces.wb.sheet(1);
    sheet->setText({1, 2, 1, 2}, "edited");
    sheet->applyStyle({1, 1, 2, 2}, [](engine::CellStyle& st) { st.fillColor = 3; });
    engine::xlsx::SharedStrings sst;
    try {
        engine::xlsx::worksheetPart(pieces.source, *sheet, false, sst, "rId1");
    } catch (const engine::Error&) {
        // refused with a message
    }
    return 0;
}
