// customXml/itemN.xml: custom XML data storage parts, each with its properties part
// (itemPropsN.xml, a datastoreItem naming it by a GUID) and a relationship from the
// workbook part, as the format places them. Read by name: a resave elsewhere may move the
// relationship (one was found moved to the package's own, with a target outside it).
#include <cstdint>
#include <cstdio>
#include <regex>

#include "core/ascii.h"
#include "engine/workbook.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
const std::regex& itemName() {
    static const std::regex re("customxml/item[0-9]+\\.xml");
    return re;
}

// A GUID for the properties part, the same for the same data (FNV-1a over the text).
std::string guidOf(const std::string& xml, int number) {
    std::uint64_t h = std::uint64_t{1469598103934665603U} ^ static_cast<std::uint64_t>(number);
    for (char c : xml) h = (h ^ static_cast<std::uint8_t>(c)) * std::uint64_t{1099511628211U};
    const auto part = [&](int shift, unsigned mask) {
        return static_cast<unsigned>(h >> shift) & mask;
    };
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-4%03X-8%03X-%012llX}", part(32, 0xFFFFFFFF),
                  part(16, 0xFFFF), part(4, 0xFFF), part(20, 0xFFF),
                  static_cast<unsigned long long>(h & 0xFFFFFFFFFFFFULL));
    return text;
}

// The data's properties part: its GUID and no schema.
std::string propertiesPart(const std::string& xml, int number) {
    auto doc = newDocument();
    auto item = doc.append_child("ds:datastoreItem");
    item.append_attribute("ds:itemID") = guidOf(xml, number).c_str();
    item.append_attribute("xmlns:ds") = kCustomXmlDataProps;
    item.append_child("ds:schemaRefs");
    return serialize(doc);
}
}  // namespace

bool isCustomXmlItem(const std::string& partName) {
    return std::regex_match(core::asciiLowered(partName), itemName());
}

std::vector<Part> newCustomXmlParts(const std::string& xml, int number) {
    const std::string n = std::to_string(number);
    return {{"customXml/item" + n + ".xml", {}, {}, &xml},
            {"customXml/itemProps" + n + ".xml", propertiesPart(xml, number)},
            {"customXml/_rels/item" + n + ".xml.rels",
             relationshipsPart({{"rId1", "customXmlProps", "itemProps" + n + ".xml"}})}};
}

}  // namespace engine::xlsx
