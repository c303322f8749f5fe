// libFuzzer harness: a workbook whose one part is the fuzzer's (the first byte picks which:
// the sheet, styles, shared strings, workbook, drawing, content types or a relationships
// part) is opened, written again from the model, edited and saved. A refusal is the
// expected answer to most inputs; a crash, a sanitizer report or a hang is a finding.
#include "engine/error.h"
#include "engine/xlsx/reader.h"
#include "fuzzed_workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    try {
        const auto wb = engine::xlsx::readWorkbook(fuzz::fuzzedPackage(data, size), "fuzz.xlsx");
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
