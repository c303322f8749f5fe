// Relationship parts: _rels/.rels for the package and *.rels beside a part.
#include <algorithm>

#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
// Builds, reads and extends the relationship lists that link the parts of a package, and converts
// between the targets written in them and full part names. Reading resolves each internal target
// against the folder of the part that owns the list; relativeTarget goes the other way, from two
// part names to a target. Relationships are written through the one helper here, which takes the
// type URI whole, so its callers put the namespace in front of the kind themselves.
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
    // The core properties type belongs to the package namespace, not to the one in ns::kRel, so it
    // is spelled out whole.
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

namespace engine::xlsx {

std::vector<ReadRelationship> readRelationships(const pugi::xml_document& doc,
                                                const std::string& sourcePart) {
    std::vector<ReadRelationship> out;
    for (auto r : doc.document_element().children("Relationship")) {
        ReadRelationship rel{r.attribute("Id").value(), r.attribute("Type").value(), {}};
        // An external target is no part name, so it is not resolved and the target stays empty. An
        // internal target that climbs out of the package comes back empty too.
        if (std::string_view(r.attribute("TargetMode").value()) != "External")
            rel.target = resolveTarget(sourcePart, r.attribute("Target").value());
        out.push_back(std::move(rel));
    }
    return out;
}

// Only the last segment counts, so types that differ just in their namespace give the same kind.
// The result points into `type` and lives no longer than its text.
std::string_view relationshipKind(std::string_view type) {
    const auto slash = type.find_last_of('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part name gives "_rels/.rels",
// the package's own list.
std::string relationshipsNameFor(const std::string& part) {
    const auto slash = part.find_last_of('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// A leading slash means from the package root; anything else starts in the source's folder. From
// "xl/worksheets/sheet1.xml", "../drawings/drawing1.xml" first joins to
// "xl/worksheets/../drawings/drawing1.xml" and then folds to "xl/drawings/drawing1.xml".
std::string resolveTarget(const std::string& sourcePart, std::string_view target) {
    std::string path;
    if (!target.empty() && target.front() == '/') {
        path = std::string(target.substr(1));
    } else {
        const auto slash = sourcePart.find_last_of('/');
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) +
               std::string(target);
    }
    // Fold "." and "..": a target that climbs out of the package names no part.
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no slash left, find gives npos and min cuts it to the path's length, so the last
        // segment is taken and the next start lies past the end, which stops the loop.
        const auto end = std::min(path.find('/', start), path.size());
        const std::string seg = path.substr(start, end - start);
        if (seg == "..") {
            if (segments.empty()) return {};
            segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& seg : segments) out += (out.empty() ? "" : "/") + seg;
    return out;
}

// From "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" the shared folder is "xl", so one
// "../" leaves "worksheets" and the result is "../drawings/drawing1.xml".
std::string relativeTarget(const std::string& fromPart, const std::string& toPart) {
    // Up from the source's folder to the folder both share, then down to the target.
    const auto folders = [](const std::string& part) {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (auto slash = part.find('/'); slash != std::string::npos;
             slash = part.find('/', start)) {
            // Only text before a slash is collected, so the file name never counts as a folder.
            out.push_back(part.substr(start, slash - start));
            start = slash + 1;
        }
        return out;
    };
    const auto from = folders(fromPart), to = folders(toPart);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    std::string out;
    for (std::size_t i = common; i < from.size(); ++i) out += "../";
    for (std::size_t i = common; i < to.size(); ++i) out += to[i] + "/";
    // For a part at the root find_last_of gives npos, and npos + 1 wraps to 0, which takes the
    // whole name.
    return out + toPart.substr(toPart.find_last_of('/') + 1);
}

// Gives the lowest free number, "rId1" for an empty document. Nothing is reserved: append the
// relationship before asking for another id, or the same one comes back.
std::string unusedRelationshipId(const pugi::xml_document& doc) {
    for (int n = 1;; ++n) {
        std::string id = "rId" + std::to_string(n);
        if (!doc.document_element().find_child_by_attribute("Relationship", "Id", id.c_str()))
            return id;
    }
}

void appendRelationship(pugi::xml_document& doc, const std::string& id, const std::string& kind,
                        const std::string& target) {
    // A part that had no relationships comes with an empty document, which needs its root before
    // the first entry.
    if (!doc.document_element()) {
        auto rels = doc.append_child("Relationships");
        rels.append_attribute("xmlns") = ns::kPackageRel;
    }
    writeRelationship(doc.document_element(), id, std::string(ns::kRel) + "/" + kind, target);
}

}  // namespace engine::xlsx
