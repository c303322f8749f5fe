// The parts of an .xlsx package, one builder per kind of part (each in its own file),
// and the small shared tools they use: the XML document, numbers, shared strings.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace engine {
class Workbook;
class Worksheet;
class StyleBook;
}  // namespace engine

namespace engine::xlsx {

namespace ns {
inline constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPackageRel =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr const char* kDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
}  // namespace ns

// A part as it goes into the zip: its name inside the package and its bytes.
struct Part {
    std::string name;
    std::string content;
};

// A part's document; serialize() writes it with the standalone UTF-8 declaration.
pugi::xml_document newDocument();
std::string serialize(const pugi::xml_document& doc);
// Shortest decimal text that reads back as the same double.
std::string number(double v);
// A text as the file format's strings carry it (ST_Xstring): a character XML 1.0 cannot
// hold, and a carriage return that readers would turn into a line feed, as _xHHHH_; a
// literal "_xHHHH_" in the text with its underscore escaped as _x005F_. Bytes that are not
// UTF-8, and U+FFFE/U+FFFF, become U+FFFD: never written raw.
std::string xstring(std::string_view text);

class SharedStrings {
public:
    int index(const std::string& s);
    const std::vector<std::string>& strings() const { return strings_; }
    int references() const { return references_; }

private:
    std::vector<std::string> strings_;
    std::unordered_map<std::string, int> index_;
    int references_ = 0;
};

struct Relationship {
    std::string id;
    std::string type;  // the last segment of the officeDocument relationship type
    std::string target;
};

// One function per part kind.
// `extra`: part name -> content type of kept parts.
std::string contentTypesPart(int sheetCount, const std::vector<int>& drawingNumbers,
                             const std::vector<std::pair<std::string, std::string>>& extra);
std::string packageRelationshipsPart();
std::string relationshipsPart(const std::vector<Relationship>& rels);
std::string appPropertiesPart(const Workbook& wb);
std::string corePropertiesPart();
std::string workbookPart(const Workbook& wb);
std::string stylesPart(const StyleBook& styles);
std::string sharedStringsPart(const SharedStrings& sst);
// `drawingRelId` empty when the sheet has no shapes.
std::string worksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                          const std::string& drawingRelId);
std::string drawingPart(const Worksheet& sheet);

// The zip container.
std::string zipPackage(const std::vector<Part>& parts);

}  // namespace engine::xlsx
