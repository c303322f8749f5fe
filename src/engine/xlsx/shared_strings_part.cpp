// xl/sharedStrings.xml: every text cell's string, once.
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

std::string sharedStringsPart(const SharedStrings& sst) {
    auto doc = newDocument();
    auto root = doc.append_child("sst");
    root.append_attribute("xmlns") = ns::kMain;
    root.append_attribute("count") = sst.references();
    root.append_attribute("uniqueCount") = static_cast<int>(sst.strings().size());
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    for (const auto& s : sst.strings()) {
        auto t = root.append_child("si").append_child("t");
        if (!s.empty() &&
            (blank(s.front()) || blank(s.back()) || s.find('\n') != std::string::npos))
            t.append_attribute("xml:space") = "preserve";
        t.text() = xstring(s).c_str();
    }
    return serialize(doc);
}

}  // namespace engine::xlsx
