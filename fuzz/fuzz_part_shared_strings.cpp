// libFuzzer harness: a shared string table read (runs and their colours included) and
// written back with a string added.
#include "engine/xlsx/readers.h"
#include "fuzzed_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::readPart(data, size, "xl/sharedStrings.xml", [](pugi::xml_document& doc) {
        const auto strings = engine::xlsx::readSharedStrings(doc, {});
        engine::xlsx::SharedStrings sst;
        for (const auto& s : strings) sst.addAsRead(s.text, s.rich);
        sst.index("added");
        engine::xlsx::sharedStringsPart(doc, sst, strings.size());
    });
}
