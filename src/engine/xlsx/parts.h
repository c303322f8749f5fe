// The parts of an .xlsx package, one builder per kind of part (each in its own file),
// and the small shared tools they use: the XML document, numbers, shared strings.
#pragma once

#include "engine/visibility.h"

#include "core/xstring.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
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

// A part's data as the container of the file it was read from holds it, so that a part
// saved unchanged is copied without inflating and deflating it again.
struct StoredData {
    std::string_view bytes;  // into the file's bytes, which the workbook's source holds
    std::uint32_t crc = 0;
    std::uint64_t size = 0;  // inflated
    bool deflated = false;
    bool fromFile = false;
};

// What a package may hold: the reader refuses more, so the writer never makes more.
struct PackageLimits {
    std::size_t maxParts = 10'000;
    std::uint64_t maxPartBytes = 256ull << 20;    // one part, inflated
    std::uint64_t maxTotalBytes = 1024ull << 20;  // all parts, inflated
};

// A part as it goes into the zip: its name inside the package and its bytes. `stored`
// stands for `content` while a part read from a file is unchanged; whoever changes
// `content` clears it.
struct Part {
    std::string name;
    std::string content;
    StoredData stored = {};
    // Bytes the workbook keeps, read where they stand during the save instead of `content`:
    // the custom XML of many bars is not copied to be written.
    const std::string* borrowed = nullptr;
    std::string_view bytes() const { return borrowed ? std::string_view(*borrowed) : content; }
    // Made as it is zipped, in pieces, instead of `content`: a part too large to stand whole.
    std::function<void(const std::function<void(std::string_view)>&)> produce = {};
    // Read from a file and not inflated yet: `content` is empty until the part is read
    // (a large sheet a piece at a time, part_stream.h), `stored` says where it lies.
    bool deferred = false;
};

// A part's document; serialize() writes it with the standalone UTF-8 declaration.
pugi::xml_document newDocument();
std::string serialize(const pugi::xml_document& doc);
// `node` as XML text appended to `out` (raw, no declaration).
void appendXml(pugi::xml_node node, std::string& out);

// `top` and every element below it, walked without recursion (a hostile file may nest
// deeply).
template <class Fn>
void forEachElement(pugi::xml_node top, Fn&& fn) {
    pugi::xml_node n = top;
    while (n) {
        if (n.type() == pugi::node_element) fn(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != top && !n.next_sibling()) n = n.parent();
        if (!n || n == top) break;
        n = n.next_sibling();
    }
}

// Shortest decimal text that reads back as the same double.
std::string number(double v);
// Texts as the format's strings carry them (core/xstring.h).
using core::unxstring;
using core::xstring;

// Reading. A part that cannot be taken as it is throws Malformed with the reason, in the
// user's words; the reader puts the file's name in front.
class Malformed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Parses one part. Refuses XML that is not well formed (its characters included) and any
// document type declaration (the file format has none; entity tricks live there).
pugi::xml_document parsePart(std::string_view bytes, const std::string& partName);
// Why the bytes of a part are not the characters of an XML document in UTF-8 or UTF-16
// (bytes that are not of the encoding, a character or character reference XML does not
// allow), with the offset; empty when they are.
std::string xmlCharacterFault(std::string_view bytes);
// A part whose SpreadsheetML elements carry a prefix (<x:worksheet xmlns:x="...main">,
// as some libraries write) is turned into the usual form with the main namespace as the
// default, so that readers and writers find the elements by their names.
void useDefaultMainNamespace(pugi::xml_document& doc);
// Its parts: the prefix ("x:") the document element `root` gives the main namespace, when
// it is not the default one ("" otherwise); and the prefix taken off the names of `top`
// and every element below it.
std::string mainNamespacePrefix(pugi::xml_node root);
void dropPrefix(pugi::xml_node top, const std::string& prefix);
// An attribute as a whole number in [min, max]; `fallback` when absent. Throws Malformed.
long long intAttribute(pugi::xml_node node, const char* name, long long fallback, long long min,
                       long long max, const std::string& partName);
// A decimal attribute; `fallback` when absent. Throws Malformed when not a finite number.
double numberAttribute(pugi::xml_node node, const char* name, double fallback,
                       const std::string& partName);
bool boolAttribute(pugi::xml_node node, const char* name, bool fallback);

// Drawing markup comes with any namespace prefix (xdr:, a:, c:, or none): an element's name
// without it, and the first child element of that name.
std::string_view localName(pugi::xml_node n);
pugi::xml_node childNamed(pugi::xml_node parent, std::string_view local);
// A finite decimal as the file format writes it.
bool parseNumber(std::string_view text, double& out);

// Relationships as read, with the part each one points to.
struct ReadRelationship {
    std::string id;
    std::string type;    // the whole type URI
    std::string target;  // the part's name in the package; "" for an external target
};
std::vector<ReadRelationship> readRelationships(const pugi::xml_document& doc,
                                                const std::string& sourcePart);
// The last segment of a relationship type ("worksheet", "drawing"...).
std::string_view relationshipKind(std::string_view type);
// "xl/worksheets/_rels/sheet1.xml.rels" for "xl/worksheets/sheet1.xml".
std::string relationshipsNameFor(const std::string& part);
// `target` of a relationship in `sourcePart`, as a part name ("" when it leaves the package).
std::string resolveTarget(const std::string& sourcePart, std::string_view target);
// The target to write in `fromPart`'s relationships for the part `toPart`.
std::string relativeTarget(const std::string& fromPart, const std::string& toPart);
// A relationship id not yet in `doc` ("rId7").
std::string unusedRelationshipId(const pugi::xml_document& doc);
void appendRelationship(pugi::xml_document& doc, const std::string& id, const std::string& kind,
                        const std::string& target);

// Content types: Default by extension, Override by part name (without the leading '/').
struct ContentTypes {
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> overrides;
    std::string of(const std::string& part) const;
};
ContentTypes readContentTypes(const pugi::xml_document& doc);
inline constexpr const char* kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kDrawingType =
    "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr const char* kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

inline constexpr const char* kCustomXmlPropertiesType =
    "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
inline constexpr const char* kCustomXmlDataProps =
    "http://schemas.openxmlformats.org/officeDocument/2006/customXml";

// Custom XML data: whether a part is one (customXml/itemN.xml), and the parts a new one
// number `number` brings (the data, borrowing `xml`, which must outlive them; its
// properties; their relationship); the workbook part's relationship to it is the caller's.
bool isCustomXmlItem(const std::string& partName);
std::vector<Part> newCustomXmlParts(const std::string& xml, int number);

class SharedStrings {
public:
    int index(const std::string& s);
    // A string of a table read from a file, in its place; one with runs is not reused
    // for plain text.
    void addAsRead(const std::string& s, bool rich);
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
// The table as read with the strings added since.
std::string sharedStringsPart(const pugi::xml_document& asRead, const SharedStrings& sst,
                              std::size_t countAsRead);
// Receives a part's bytes in pieces, in order.
using PartSink = std::function<void(std::string_view)>;

// `drawingRelId` empty when the sheet has no shapes. The first form hands the part to
// `sink` in pieces (the rows about 64 KB at a time); the second returns it whole.
void writeWorksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                        const std::string& drawingRelId, const PartSink& sink);
std::string worksheetPart(const Worksheet& sheet, bool selected, SharedStrings& sst,
                          const std::string& drawingRelId);
// About how long the sheet's part is, from its cells: room is made for that much at once.
std::size_t expectedPartBytes(const Worksheet& sheet);
// The drawing of the sheet's lines, in pieces to `sink` or whole; about how long it is.
void writeDrawingPart(const Worksheet& sheet, const PartSink& sink);
std::string drawingPart(const Worksheet& sheet);
std::size_t expectedDrawingBytes(const Worksheet& sheet);
// The drawing as the part `name`: whole, or made in pieces as it is zipped when it is too
// large to stand whole (it then reads `sheet`, which must outlive it).
Part newDrawingPart(const std::string& name, const Worksheet& sheet);

// A part up to this size is made whole and compressed in one call, the fastest way; a
// sheet expected to be larger is made and compressed in pieces, so that it never stands
// whole in memory.
inline constexpr std::size_t kWholePartBytes = 8u << 20;

// The zip container, built in memory: parts added in package order, whole or in pieces.
class ZipPackage {
public:
    // A part, or the whole, that would pass the limits (those the reader applies) throws
    // Error naming it: a save never writes what its own reader would refuse to open.
    explicit ZipPackage(const PackageLimits& limits = {});
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    void add(const std::string& name, std::string_view content);
    // A part as it stands: copied as stored, made in pieces, or its bytes whole.
    void add(const Part& part);
    // A part whose bytes `produce` hands to the sink it is given, as it makes them.
    void addInPieces(const std::string& name, const std::function<void(const PartSink&)>& produce);
    // A part copied as the file stored it.
    void addStored(const std::string& name, const StoredData& data);
    // The package's bytes; nothing may be added after.
    std::string finish();

private:
    void count(const std::string& name, std::uint64_t bytes, std::uint64_t partSoFar, bool newPart);

    struct Open;
    std::unique_ptr<Open> open_;
    PackageLimits limits_;
    std::size_t parts_ = 0;
    std::uint64_t total_ = 0;
};

std::string zipPackage(const std::vector<Part>& parts);

}  // namespace engine::xlsx
