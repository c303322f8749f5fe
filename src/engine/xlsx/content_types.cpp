// [Content_Types].xml: the media type of every part in the package.
#include "core/ascii.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
// Builds the package's list of content types for writing, and looks types up when reading.
// contentTypesPart emits Default entries by extension and Override entries by part name.
// readContentTypes turns such a document into two maps with lowercased keys, which
// ContentTypes::of searches, overrides first. Part names start with a slash in the XML but not in
// the maps.
constexpr const char* kTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kSheetML = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

void writeDefault(pugi::xml_node types, const char* ext, const char* type) {
    auto d = types.append_child("Default");
    d.append_attribute("Extension") = ext;
    d.append_attribute("ContentType") = type;
}

void writeOverride(pugi::xml_node types, const std::string& part, const std::string& type) {
    auto o = types.append_child("Override");
    o.append_attribute("PartName") = part.c_str();
    o.append_attribute("ContentType") = type.c_str();
}
}  // namespace

// Sheets are numbered 1 to sheetCount without gaps, while drawings are given by number: {1, 3}
// lists drawing1.xml and drawing3.xml only.
std::string contentTypesPart(int sheetCount, const std::vector<int>& drawingNumbers,
                             const std::vector<std::pair<std::string, std::string>>& extra) {
    auto doc = newDocument();
    auto types = doc.append_child("Types");
    types.append_attribute("xmlns") = kTypes;
    writeDefault(types, "rels", "application/vnd.openxmlformats-package.relationships+xml");
    // This generic type covers .xml parts with no Override, so the parts below each name their
    // own.
    writeDefault(types, "xml", "application/xml");
    writeOverride(types, "/xl/workbook.xml", std::string(kSheetML) + "sheet.main+xml");
    for (int i = 1; i <= sheetCount; ++i)
        writeOverride(types, "/xl/worksheets/sheet" + std::to_string(i) + ".xml",
                      std::string(kSheetML) + "worksheet+xml");
    for (int d : drawingNumbers)
        writeOverride(types, "/xl/drawings/drawing" + std::to_string(d) + ".xml",
                      "application/vnd.openxmlformats-officedocument.drawing+xml");
    writeOverride(types, "/xl/styles.xml", std::string(kSheetML) + "styles+xml");
    writeOverride(types, "/xl/sharedStrings.xml", std::string(kSheetML) + "sharedStrings+xml");
    writeOverride(types, "/docProps/core.xml",
                  "application/vnd.openxmlformats-package.core-properties+xml");
    writeOverride(types, "/docProps/app.xml",
                  "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    // Names in extra come without the leading slash, which is added here.
    for (const auto& [part, type] : extra) writeOverride(types, "/" + part, type);
    return serialize(doc);
}

}  // namespace engine::xlsx

namespace engine::xlsx {

ContentTypes readContentTypes(const pugi::xml_document& doc) {
    ContentTypes t;
    // If an extension occurs twice, the later entry replaces the earlier one.
    for (auto d : doc.document_element().children("Default"))
        t.defaults[core::asciiLowered(d.attribute("Extension").value())] =
            d.attribute("ContentType").value();
    for (auto o : doc.document_element().children("Override")) {
        std::string name = o.attribute("PartName").value();
        // Dropping the slash makes "/xl/Workbook.xml" the key "xl/workbook.xml", the form of()
        // looks up.
        if (!name.empty() && name.front() == '/') name.erase(0, 1);
        t.overrides[core::asciiLowered(name)] = o.attribute("ContentType").value();
    }
    return t;
}

// Pass the part name without a leading slash; the result is empty when neither map has a match.
std::string ContentTypes::of(const std::string& part) const {
    // Part names compare without regard to ASCII case.
    const std::string key = core::asciiLowered(part);
    if (auto it = overrides.find(key); it != overrides.end()) return it->second;
    // Only the text after the last dot counts, so "sheet1.xml.rels" is looked up as "rels".
    const auto dot = key.find_last_of('.');
    if (dot != std::string::npos)
        if (auto it = defaults.find(key.substr(dot + 1)); it != defaults.end()) return it->second;
    return {};
}

}  // namespace engine::xlsx
