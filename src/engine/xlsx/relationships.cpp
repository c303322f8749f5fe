// Relationship parts: _rels/.rels for the package and *.rels beside a part.
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
void writeRelationship(pugi::xml_node rels, const std::string& id, const std::string& type,
                       const std::string& target) {
    auto r = rels.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = target.c_str();
}
}  // namespace

std::string packageRelationshipsPart() {
    auto doc = newDocument();
    auto rels = doc.append_child("Relationships");
    rels.append_attribute("xmlns") = ns::kPackageRel;
    writeRelationship(rels, "rId1", std::string(ns::kRel) + "/officeDocument", "xl/workbook.xml");
    writeRelationship(rels, "rId2",
                      "http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                      "core-properties",
                      "docProps/core.xml");
    writeRelationship(rels, "rId3", std::string(ns::kRel) + "/extended-properties",
                      "docProps/app.xml");
    return serialize(doc);
}

std::string relationshipsPart(const std::vector<Relationship>& list) {
    auto doc = newDocument();
    auto rels = doc.append_child("Relationships");
    rels.append_attribute("xmlns") = ns::kPackageRel;
    for (const auto& r : list)
        writeRelationship(rels, r.id, std::string(ns::kRel) + "/" + r.type, r.target);
    return serialize(doc);
}

}  // namespace engine::xlsx
