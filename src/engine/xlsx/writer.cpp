// Assembles the parts of a workbook in package order and writes the file. A workbook read
// from a file is written as read, with the parts the model changed written again.
#include "engine/xlsx/writer.h"

#include <algorithm>
#include <set>

#include "core/ascii.h"
#include "core/atomic_file.h"
#include "engine/error.h"
#include "engine/formula.h"
#include "engine/workbook.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"
#include "engine/xlsx/source.h"

namespace engine::xlsx {

namespace {
std::string newPackageBytes(const Workbook& wb) {
    // Which sheets have drawings is known first, so that every part goes into the
    // container as it is made, a large sheet's rows in pieces (it never stands whole).
    std::vector<int> drawingNumbers;
    std::vector<int> drawingOfSheet(static_cast<std::size_t>(wb.sheetCount()) + 1);  // 0: none
    std::vector<Relationship> bookRels;
    for (int i = 1; i <= wb.sheetCount(); ++i) {
        if (!wb.sheet(i)->shapes().empty()) {
            drawingNumbers.push_back(static_cast<int>(drawingNumbers.size()) + 1);
            drawingOfSheet[static_cast<std::size_t>(i)] = drawingNumbers.back();
        }
        const std::string n = std::to_string(i);
        bookRels.push_back({"rId" + n, "worksheet", "worksheets/sheet" + n + ".xml"});
    }
    const std::string next = std::to_string(wb.sheetCount() + 1);
    const std::string after = std::to_string(wb.sheetCount() + 2);
    bookRels.push_back({"rId" + next, "styles", "styles.xml"});
    bookRels.push_back({"rId" + after, "sharedStrings", "sharedStrings.xml"});

    std::vector<std::pair<std::string, std::string>> keptTypes;
    for (const auto& k : wb.keptParts()) keptTypes.emplace_back(k.name, k.contentType);
    std::vector<Part> customParts;
    for (std::size_t i = 0; i < wb.customXml().size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        for (auto& p : newCustomXmlParts(wb.customXml()[i].xml, number))
            customParts.push_back(std::move(p));
        keptTypes.emplace_back("customXml/itemProps" + std::to_string(number) + ".xml",
                               kCustomXmlPropertiesType);
        bookRels.push_back({"rIdCustomXml" + std::to_string(number), "customXml",
                            "../customXml/item" + std::to_string(number) + ".xml"});
    }
    ZipPackage zip;
    zip.add("[Content_Types].xml", contentTypesPart(wb.sheetCount(), drawingNumbers, keptTypes));
    zip.add("_rels/.rels", packageRelationshipsPart());
    zip.add("docProps/app.xml", appPropertiesPart(wb));
    zip.add("docProps/core.xml", corePropertiesPart());
    zip.add("xl/workbook.xml", workbookPart(wb));
    zip.add("xl/_rels/workbook.xml.rels", relationshipsPart(bookRels));
    zip.add("xl/styles.xml", stylesPart(*wb.styles()));

    SharedStrings sst;
    for (int i = 1; i <= wb.sheetCount(); ++i) {
        const Worksheet& sheet = *wb.sheet(i);
        const std::string n = std::to_string(i);
        std::string drawingRel;
        if (const int drawing = drawingOfSheet[static_cast<std::size_t>(i)]) {
            const std::string d = std::to_string(drawing);
            drawingRel = "rId1";
            zip.add(newDrawingPart("xl/drawings/drawing" + d + ".xml", sheet));
            zip.add(
                "xl/worksheets/_rels/sheet" + n + ".xml.rels",
                relationshipsPart({{drawingRel, "drawing", "../drawings/drawing" + d + ".xml"}}));
        }
        const std::string name = "xl/worksheets/sheet" + n + ".xml";
        const bool selected = i == wb.activeSheet();
        if (expectedPartBytes(sheet) <= kWholePartBytes)
            zip.add(name, worksheetPart(sheet, selected, sst, drawingRel));
        else
            zip.addInPieces(name, [&](const PartSink& sink) {
                writeWorksheetPart(sheet, selected, sst, drawingRel, sink);
            });
    }
    zip.add("xl/sharedStrings.xml", sharedStringsPart(sst));
    for (const auto& k : wb.keptParts()) zip.add(k.name, k.bytes);
    for (const auto& p : customParts) zip.add(p);
    return zip.finish();
}
}  // namespace

namespace {
// A workbook read from a file: every part as read, with the parts the model covers written
// again where the model changed them, and the package's lists kept consistent.
class WriterAsRead {
public:
    WriterAsRead(const Workbook& wb, bool rewriteAll)
        : wb_(wb), src_(*wb.source()), rewriteAll_(rewriteAll), parts_(src_.parts) {
        types_.reset(src_.contentTypes);
        bookRels_.reset(src_.workbookRels);
        for (const auto& s : src_.sharedStrings) sst_.addAsRead(s.text, s.rich);
    }

    std::string bytes() {
        std::vector<SheetEntry> entries;
        bool anyCells = false, anyNew = false;
        std::vector<bool> cellsChanged(static_cast<std::size_t>(wb_.sheetCount()) + 1, false);
        // While the active sheet is the one read, the tabs stay as read (the active tab may
        // be a chart sheet, which the model does not hold).
        const bool activeMoved = wb_.activeSheet() != src_.activeSheet ||
                                 !wb_.sheet(wb_.activeSheet())->source();  // a new sheet there
        for (int i = 1; i <= wb_.sheetCount(); ++i) {
            const Worksheet& sheet = *wb_.sheet(i);
            const SheetSource* s = sheet.source().get();
            const bool selected = activeMoved ? i == wb_.activeSheet() : s && s->selected;
            if (s && !rewriteAll_ && sheet.revision() == s->revision && selected == s->selected) {
                entries.push_back({s->sheetElement, sheet.name(), {}});
                continue;
            }
            cellsChanged[static_cast<std::size_t>(i)] =
                !s || sheet.cellRevision() != s->cellRevision;
            anyCells = anyCells || cellsChanged[static_cast<std::size_t>(i)] || rewriteAll_;
            if (s) {
                writeSheetAsRead(sheet, *s, selected);
                entries.push_back({s->sheetElement, sheet.name(), {}});
            } else {
                anyNew = true;
                entries.push_back({-1, sheet.name(), writeNewSheet(sheet, selected)});
            }
        }
        bool listChanged = anyNew || activeMoved;
        for (int i = 1; i <= wb_.sheetCount() && !listChanged; ++i)
            listChanged = i > static_cast<int>(src_.sheetNames.size()) ||
                          wb_.sheet(i)->name() != src_.sheetNames[static_cast<std::size_t>(i - 1)];
        if (listChanged || anyCells || rewriteAll_)
            put(src_.workbookName, workbookPart(src_, entries, activeMoved ? wb_.activeSheet() : 0,
                                                formulasMayRead(cellsChanged)));
        writeStyles();
        writeSharedStrings();
        writeCustomXml();
        if (anyCells) dropCalculationChain();
        if (typesChanged_) put("[Content_Types].xml", serialize(types_));
        if (bookRelsChanged_) {
            const std::string name = src_.workbookRelsName.empty()
                                         ? relationshipsNameFor(src_.workbookName)
                                         : src_.workbookRelsName;
            put(name, serialize(bookRels_));
        }
        return zipPackage(parts_);
    }

private:
    // Whether a formula may read a changed cell, so that the spreadsheet must compute again
    // on opening (and then asks to save on closing): one that reaches into other sheets, any
    // at all when the workbook defines names, and one on a sheet whose cells changed unless
    // the engine computes it and its result is what the file holds (a chart's weekdays).
    // A formula the engine computes, whose result from the sheet as it is now is the one
    // the cell holds.
    static bool stillHolds(const Worksheet& sheet, const Cell& cell) {
        const auto result = evaluateFormula(cell.formula.str(),
                                            [&sheet](int r, int c) { return sheet.value(r, c); });
        if (!result || result->kind != cell.kind) return false;
        return cell.kind == ValueKind::Text ? result->text == cell.text.str()
                                            : result->number == cell.number;
    }

    bool formulasMayRead(const std::vector<bool>& cellsChanged) const {
        if (std::none_of(cellsChanged.begin(), cellsChanged.end(), [](bool b) { return b; }))
            return false;
        bool names = false;
        for (auto n : src_.workbook.document_element().child("definedNames").children())
            names = names || std::string_view(n.attribute("name").value()).rfind("_xlnm.", 0) != 0;
        for (int i = 1; i <= wb_.sheetCount(); ++i) {
            const Worksheet& sheet = *wb_.sheet(i);
            for (int r = 1; r <= sheet.lastRow(); ++r)
                for (int c = 1; c <= sheet.lastColumnInRow(r); ++c) {
                    const Cell* cell = sheet.find(r, c);
                    if (!cell || !cell->hasFormula) continue;
                    if (names || mayReadOtherSheets(cell->formula.str())) return true;
                    if (cellsChanged[static_cast<std::size_t>(i)] && !stillHolds(sheet, *cell))
                        return true;
                }
        }
        return false;
    }

    void put(const std::string& name, std::string content) { put({name, std::move(content)}); }
    void put(Part part) {
        for (auto& p : parts_)
            if (p.name == part.name) {
                p = std::move(part);
                return;
            }
        parts_.push_back(std::move(part));
    }

    void remove(const std::string& name) {
        std::erase_if(parts_, [&](const Part& p) { return p.name == name; });
        auto root = types_.document_element();
        for (auto o : root.children("Override"))
            if (std::string_view(o.attribute("PartName").value()) == "/" + name) {
                root.remove_child(o);
                typesChanged_ = true;
                break;
            }
    }

    // The first number n for which no part is named stem + n + ".xml".
    int unusedNumber(const std::string& stem) const {
        for (int n = 1;; ++n) {
            const std::string name = stem + std::to_string(n) + ".xml";
            if (std::none_of(parts_.begin(), parts_.end(), [&](const Part& p) {
                    return core::equalsIgnoringAsciiCase(p.name, name);
                }))
                return n;
        }
    }
    std::string unusedName(const std::string& stem) const {
        return stem + std::to_string(unusedNumber(stem)) + ".xml";
    }

    void addOverride(const std::string& name, const char* type) {
        auto o = types_.document_element().append_child("Override");
        o.append_attribute("PartName") = ("/" + name).c_str();
        o.append_attribute("ContentType") = type;
        typesChanged_ = true;
    }

    // A new drawing for a sheet that had none; its relationship goes into `rels`.
    std::string addDrawing(const Worksheet& sheet, const std::string& sheetPart,
                           pugi::xml_document& rels) {
        const std::string name = unusedName("xl/drawings/drawing");
        put(newDrawingPart(name, sheet));
        addOverride(name, kDrawingType);
        std::string id = unusedRelationshipId(rels);
        appendRelationship(rels, id, "drawing", relativeTarget(sheetPart, name));
        return id;
    }

    void writeSheetAsRead(const Worksheet& sheet, const SheetSource& s, bool selected) {
        pugi::xml_document rels;
        rels.reset(s.rels);
        std::string drawingId;
        bool relsChanged = false;
        if (!s.drawingName.empty()) {
            drawingId = relationshipIdOf(s.dom.document_element().child("drawing"));
            if (rewriteAll_ || sheet.shapes() != s.linesAsRead)
                put(s.drawingName, drawingPart(s, sheet));
        } else if (!sheet.shapes().empty()) {
            drawingId = addDrawing(sheet, s.partName, rels);
            relsChanged = true;
        }
        put(s.partName, worksheetPart(s, sheet, selected, sst_, drawingId));
        if (relsChanged)
            put(s.relsName.empty() ? relationshipsNameFor(s.partName) : s.relsName,
                serialize(rels));
    }

    std::string writeNewSheet(const Worksheet& sheet, bool selected) {
        const std::string part = unusedName("xl/worksheets/sheet");
        std::string drawingId;
        if (!sheet.shapes().empty()) {
            pugi::xml_document rels;
            drawingId = addDrawing(sheet, part, rels);
            put(relationshipsNameFor(part), serialize(rels));
        }
        put(part, worksheetPart(sheet, selected, sst_, drawingId));
        addOverride(part, kWorksheetType);
        return addBookRelationship("worksheet", part);
    }

    std::string addBookRelationship(const char* kind, const std::string& part) {
        std::string id = unusedRelationshipId(bookRels_);
        appendRelationship(bookRels_, id, kind, relativeTarget(src_.workbookName, part));
        bookRelsChanged_ = true;
        return id;
    }

    // The custom XML data as the model holds it now: parts read and still there written
    // again if changed, parts taken out removed with their properties and relationships,
    // new ones added with theirs.
    void writeCustomXml() {
        std::set<std::string> kept;
        for (const CustomXml& c : wb_.customXml()) {
            if (c.partName.empty()) continue;
            kept.insert(c.partName);
            const auto read = std::find_if(parts_.begin(), parts_.end(),
                                           [&](const Part& p) { return p.name == c.partName; });
            if (read != parts_.end() && read->bytes() != c.xml) put({c.partName, {}, {}, &c.xml});
        }
        for (const auto& part : src_.parts)
            if (isCustomXmlItem(part.name) && !kept.count(part.name)) removeCustomXml(part.name);
        for (const CustomXml& c : wb_.customXml()) {
            if (!c.partName.empty()) continue;
            const int number = unusedNumber("customXml/item");
            for (auto& p : newCustomXmlParts(c.xml, number)) put(std::move(p));
            addOverride("customXml/itemProps" + std::to_string(number) + ".xml",
                        kCustomXmlPropertiesType);
            appendRelationship(bookRels_, unusedRelationshipId(bookRels_), "customXml",
                               relativeTarget(src_.workbookName,
                                              "customXml/item" + std::to_string(number) + ".xml"));
            bookRelsChanged_ = true;
        }
    }

    // A custom XML part read and taken out of the model: the part, its properties, their
    // relationships, and the relationship to it from the workbook part or the package.
    void removeCustomXml(const std::string& name) {
        const std::string relsName = relationshipsNameFor(name);
        if (const std::string* text = textAsRead(relsName)) {
            pugi::xml_document rels;
            rels.load_string(text->c_str());
            for (const auto& r : readRelationships(rels, name))
                if (!r.target.empty()) remove(r.target);
        }
        remove(relsName);
        remove(name);
        const auto pointsAtIt = [&](pugi::xml_node r) {
            // By the name's tail: a relationship moved to the package may keep a target
            // written for the workbook's folder.
            const std::string target = core::asciiLowered(r.attribute("Target").value());
            const std::string tail = core::asciiLowered(name);
            return target.size() >= tail.size() &&
                   target.compare(target.size() - tail.size(), tail.size(), tail) == 0;
        };
        auto root = bookRels_.document_element();
        for (auto r = root.first_child(); r;) {
            auto next = r.next_sibling();
            if (pointsAtIt(r)) {
                root.remove_child(r);
                bookRelsChanged_ = true;
            }
            r = next;
        }
        const auto package = std::find_if(parts_.begin(), parts_.end(),
                                          [](const Part& p) { return p.name == "_rels/.rels"; });
        if (package != parts_.end()) {
            pugi::xml_document rels;
            rels.load_string(package->content.c_str());
            bool changed = false;
            auto top = rels.document_element();
            for (auto r = top.first_child(); r;) {
                auto next = r.next_sibling();
                if (pointsAtIt(r)) top.remove_child(r), changed = true;
                r = next;
            }
            if (changed) put("_rels/.rels", serialize(rels));
        }
    }

    void writeStyles() {
        const StyleBook& book = *wb_.styles();
        if (book.size() <= src_.styleCount && !rewriteAll_) return;
        if (src_.stylesName.empty()) {
            if (book.size() <= 1) return;
            const std::string name = "xl/styles.xml";
            put(name, stylesPart(book));
            addOverride(name, kStylesType);
            addBookRelationship("styles", name);
        } else {
            put(src_.stylesName, stylesPart(src_.styles, src_.styleCount, book));
        }
    }

    void writeSharedStrings() {
        if (sst_.strings().size() <= src_.sharedStrings.size() && !rewriteAll_) return;
        if (src_.sharedStringsName.empty()) {
            if (sst_.strings().empty()) return;
            const std::string name = "xl/sharedStrings.xml";
            put(name, sharedStringsPart(sst_));
            addOverride(name, kSharedStringsType);
            addBookRelationship("sharedStrings", name);
        } else {
            const std::string* text = textAsRead(src_.sharedStringsName);
            if (!text)
                throw Error("「" + src_.sharedStringsName + "」が見つかりません (part missing)");
            auto asRead = parsePart(*text, src_.sharedStringsName);
            useDefaultMainNamespace(asRead);
            put(src_.sharedStringsName, sharedStringsPart(asRead, sst_, src_.sharedStrings.size()));
        }
    }

    // A part's text as the file held it; nullptr when the file had no such part.
    const std::string* textAsRead(const std::string& name) const {
        for (const auto& p : src_.parts)
            if (p.name == name) return &p.content;
        return nullptr;
    }

    // The calculation chain lists formula cells; cells changed here would make it wrong,
    // and a reader rebuilds it when it is missing.
    void dropCalculationChain() {
        auto root = bookRels_.document_element();
        for (auto r : root.children("Relationship"))
            if (relationshipKind(r.attribute("Type").value()) == "calcChain") {
                remove(resolveTarget(src_.workbookName, r.attribute("Target").value()));
                root.remove_child(r);
                bookRelsChanged_ = true;
                break;
            }
    }

    const Workbook& wb_;
    const BookSource& src_;
    bool rewriteAll_;
    std::vector<Part> parts_;
    pugi::xml_document types_, bookRels_;
    bool typesChanged_ = false, bookRelsChanged_ = false;
    SharedStrings sst_;
};
}  // namespace

std::string packageBytes(const Workbook& wb, bool rewriteAll) {
    if (wb.source()) return WriterAsRead(wb, rewriteAll).bytes();
    return newPackageBytes(wb);
}

void writeWorkbook(const Workbook& wb, const std::string& path) {
    try {
        core::writeFileAtomically(path, packageBytes(wb));
    } catch (const core::FileError& e) {
        throw Error(e.what());
    }
}

}  // namespace engine::xlsx
