// xl/sharedStrings.xml: every text cell's string, once; read, and written again with new
// strings after those read.
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
// Turns the shared string table into strings for the cells and back into XML. Reading gives each
// item its plain text and, where it has them, its formatted runs. Writing either builds a whole
// new table or copies the one read and adds the newer strings behind it. Cells refer to a string
// by its position, so both directions keep the items in order.
void appendItem(pugi::xml_node root, const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    auto t = root.append_child("si").append_child("t");
    // XML readers may drop blanks at the ends of the text unless the element asks to preserve
    // them.
    if (!s.empty() && (blank(s.front()) || blank(s.back()) || s.find('\n') != std::string::npos))
        t.append_attribute("xml:space") = "preserve";
    t.text() = xstring(s).c_str();
}
}  // namespace

std::string sharedStringsPart(const SharedStrings& sst) {
    auto doc = newDocument();
    auto root = doc.append_child("sst");
    root.append_attribute("xmlns") = ns::kMain;
    root.append_attribute("count") = sst.references();
    root.append_attribute("uniqueCount") = static_cast<int>(sst.strings().size());
    for (const auto& s : sst.strings()) appendItem(root, s);
    return serialize(doc);
}

RichText readRuns(pugi::xml_node item, const ColourTables& colours) {
    RichText runs;
    for (auto r : item.children("r")) {
        TextRun run;
        run.text = unxstring(r.child("t").child_value());
        if (const auto font = r.child("rPr")) {
            if (auto name = font.child("rFont").attribute("val"))
                run.fontName = unxstring(name.value());
            if (auto size = font.child("sz").attribute("val")) {
                const double pt = size.as_double();
                // A size outside 1 to 409, or text that as_double reads as 0, leaves the run
                // without a size of its own.
                if (pt >= 1 && pt <= 409) run.size = pt;
            }
            run.rgb = colourOf(font.child("color"), colours);
            run.bold = fontFlag(font, "b");
            run.italic = fontFlag(font, "i");
            run.underline = fontFlag(font, "u");
            run.strike = fontFlag(font, "strike");
        }
        runs.push_back(std::move(run));
    }
    // Text outside the runs (a leading <t>) is the cell's own font.
    if (!runs.empty())
        if (const auto t = item.child("t"))
            runs.insert(runs.begin(),
                        TextRun{unxstring(t.child_value()), {}, {}, {}, {}, {}, {}, {}});
    return runs;
}

std::vector<SharedString> readSharedStrings(const pugi::xml_document& doc,
                                            const ColourTables& colours) {
    std::vector<SharedString> out;
    for (auto si : doc.document_element().children("si")) {
        // The text is the <t> and the runs' <t> in order; phonetic readings are not part of it.
        SharedString s;
        for (auto child : si.children()) {
            const std::string_view name = child.name();
            if (name == "t") {
                s.text += child.child_value();
            } else if (name == "r") {
                s.rich = true;
                s.text += child.child("t").child_value();
            } else {
                // Other children, such as phonetic readings, add no text but mark the item as
                // holding more than its text.
                s.rich = true;
            }
        }
        s.text = unxstring(s.text);
        // Taken after decoding, so that cells hold the same text as s.text.
        s.held = s.text;
        // An item can be rich without runs, for example with phonetics alone; runs then stays
        // null.
        if (s.rich)
            if (auto runs = readRuns(si, colours); !runs.empty())
                s.runs = std::make_shared<const RichText>(std::move(runs));
        // Empty items are added as well, or every later index would shift.
        out.push_back(std::move(s));
    }
    return out;
}

std::string sharedStringsPart(const pugi::xml_document& asRead, const SharedStrings& sst,
                              std::size_t countAsRead) {
    pugi::xml_document doc;
    // A deep copy: the document read stays as it was, and its items keep the runs and phonetics
    // that plain strings could not restore.
    doc.reset(asRead);
    auto root = doc.document_element();
    // The reference count of the whole workbook is not known here; the attribute is optional.
    root.remove_attribute("count");
    auto unique = root.attribute("uniqueCount") ? root.attribute("uniqueCount")
                                                : root.append_attribute("uniqueCount");
    unique = static_cast<unsigned long long>(sst.strings().size());
    // Relies on `sst` starting with the strings read, in their order. With 3 read and 5 now, items
    // 3 and 4 are appended; with none added, the items stay as read.
    for (std::size_t i = countAsRead; i < sst.strings().size(); ++i)
        appendItem(root, sst.strings()[i]);
    return serialize(doc);
}

}  // namespace engine::xlsx
