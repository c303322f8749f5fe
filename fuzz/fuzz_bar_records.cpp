// libFuzzer harness: any text as a workbook's bar records (its custom XML data). Besides
// crashes, checks what is read: every record's id in range and once, every fill with the
// colours it covered, and the records written again read back the same (texts as a save
// keeps them: bytes that are not UTF-8 as U+FFFD).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "bars/bar_records.h"
#include "core/xstring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const auto records = bars::parseRecords(xml);
    std::set<int> ids;
    for (const bars::BarRecord& r : records) {
        if (r.id < 1 || r.id > bars::kMaxBarId || !ids.insert(r.id).second) std::abort();
        for (const bars::SegmentRecord& s : r.segments) {
            const auto& f = s.cells.fill;
            const long long cells =
                static_cast<long long>(f.bottom - f.top + 1) * (f.right - f.left + 1);
            if (cells < 1 || cells > 1'000'000) std::abort();
            if (!s.line && static_cast<long long>(s.fillBefore.size()) != cells) std::abort();
        }
    }
    const auto again = bars::parseRecords(bars::recordsXml(records));
    if (again.size() != records.size()) std::abort();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto &a = records[i], &b = again[i];
        const auto kept = [](const std::string& t) { return core::storedText(t); };
        if (a.id != b.id || kept(a.sheet) != b.sheet || kept(a.request.label) != b.request.label ||
            a.segments.size() != b.segments.size())
            std::abort();
        for (std::size_t k = 0; k < a.segments.size(); ++k)
            if (kept(a.segments[k].labelBefore) != b.segments[k].labelBefore ||
                a.segments[k].labelHeld != b.segments[k].labelHeld ||
                a.segments[k].fillBefore != b.segments[k].fillBefore)
                std::abort();
    }
    return 0;
}
