// Opens a package: content types and relationships lead to the workbook part, its sheets,
// styles and shared strings, and each sheet's drawing; each is read by its part's reader.
#include "engine/xlsx/reader.h"

#include "core/file_name.h"

#include <set>
#include <utility>

#include "core/ascii.h"
#include "core/atomic_file.h"
#include "core/column_name.h"
#include "engine/error.h"
#include "engine/workbook.h"
#include "engine/xlsx/memory_budget.h"
#include "engine/xlsx/package_reader.h"
#include "engine/xlsx/part_stream.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
// Turns the bytes of a workbook file into a Workbook, and lists the tabs of one already loaded.
// The openWorkbook and readWorkbook functions funnel into a PackageReader, which inflates the
// package, checks its kind, lists the sheets, loads theme, styles and shared strings, then reads
// the sheets and at last the print names. Those steps share one BookSource, which keeps the file's
// bytes and the parsed documents and is handed to the workbook at the end. Malformed, TooBig and
// out-of-memory failures leave as an Error naming the file. The tab list goes back to that
// BookSource to place sheets that are not worksheets.
constexpr std::string_view kSheetMain =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
// A template has the same structure as a workbook, so checkKinds accepts either type as the main
// part.
constexpr std::string_view kTemplateMain =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
// The content type readSheet demands of a sheet's drawing part, not the XML namespace of the same
// name in ns.
constexpr std::string_view kDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";

// The areas of a defined name's formula ("'工程 表'!$A$1:$H$20,Sheet1!$1:$2"), each
// without its sheet name and its $ signs.
std::vector<std::string> areasOf(std::string_view formula) {
    // "'a,b'!$A$1:$B$2,Sheet1!$1:$2" gives "A1:B2" and "1:2". An empty formula gives one empty
    // area, which wholeLines turns down for want of a colon.
    std::vector<std::string> areas;
    std::string area;
    bool quoted = false;
    for (char c : formula) {
        // A doubled quote inside a sheet name flips the flag twice and so leaves it as it was; a
        // comma within quotes belongs to the name and does not split.
        if (c == '\'') quoted = !quoted;
        if (c == ',' && !quoted) {
            areas.push_back(std::exchange(area, {}));
            continue;
        }
        area += c;
    }
    areas.push_back(area);
    for (auto& a : areas) {
        // The last '!' is the one before the cells, since a quoted sheet name may hold a '!' of
        // its own.
        if (const auto bang = a.rfind('!'); bang != std::string::npos) a.erase(0, bang + 1);
        std::erase(a, '$');
    }
    return areas;
}

// "3:5" as rows 3..5, or "B:D" as columns 2..4; nullopt for anything else.
std::optional<std::pair<int, int>> wholeLines(const std::string& area, bool rows) {
    const auto colon = area.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // Reads one side of the colon; both sides must be of the kind asked for, so "1:2" read as
    // columns or "A:B" read as rows comes to nothing.
    const auto one = [rows](std::string_view part) -> std::optional<int> {
        if (rows) {
            long long v = 0;
            // Seven digits reach 9,999,999 at most, so the sum below cannot overflow before it is
            // compared with kMaxRows.
            if (part.empty() || part.size() > 7) return std::nullopt;
            for (char c : part) {
                if (c < '0' || c > '9') return std::nullopt;
                v = v * 10 + (c - '0');
            }
            return v >= 1 && v <= kMaxRows ? std::optional<int>(static_cast<int>(v)) : std::nullopt;
        }
        const auto n = core::columnNumber(part);
        return n && *n <= kMaxColumns ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
    };
    const auto first = one(std::string_view(area).substr(0, colon));
    const auto last = one(std::string_view(area).substr(colon + 1));
    // A reversed pair such as "5:3" is turned down, not swapped; "3:3" is a single row and passes.
    if (!first || !last || *last < *first) return std::nullopt;
    return std::pair(*first, *last);
}

class PackageReader {
public:
    PackageReader(std::shared_ptr<const std::string> bytes, const std::string& fileName)
        : src_(std::make_shared<BookSource>()), fileName_(fileName) {
        src_->fileBytes = std::move(bytes);
        // A large part is inflated when it is read: a sheet a window at a time.
        src_->parts =
            readPackage(*src_->fileBytes, fileName, {}, StoredViews::Keep, kWholePartBytes);
        for (std::size_t i = 0; i < src_->parts.size(); ++i)
            byName_.emplace(core::asciiLowered(src_->parts[i].name), i);
    }

    std::shared_ptr<Workbook> read(const std::string& path, const std::string& fileName) {
        checkKinds();
        readSheetList();
        for (const auto& w : worksheets_) src_->sheetNames.push_back(w.name);
        src_->activeSheet = activeWorksheet_;
        auto wb = std::make_shared<Workbook>(fileName, 0);
        wb->setDate1904(boolAttribute(src_->workbook.document_element().child("workbookPr"),
                                      "date1904", false));
        readStylesAndStrings(*wb);
        for (std::size_t i = 0; i < worksheets_.size(); ++i) readSheet(*wb, worksheets_[i]);
        readPrintNames(*wb);
        std::size_t customCost = 0;
        for (auto& part : src_->parts)
            if (isCustomXmlItem(part.name)) {
                inflateDeferred(part, fileName_);
                customCost += customXmlCost(part.content);
            }
        budget_.check(customCost);
        for (const auto& part : src_->parts)
            if (isCustomXmlItem(part.name)) wb->loadCustomXml(part.content, part.name);
        // A large part read by nothing is still checked, as every part is on opening.
        for (auto& part : src_->parts)
            if (part.deferred) PartStream(part.stored, fileName_).checkRest();
        wb->setActiveLoaded(activeWorksheet_);
        wb->setFile(path);
        wb->setSource(src_);
        return wb;
    }

private:
    struct SheetRef {
        std::string name;
        std::string part;
        int element = 0;
    };

    // A part parsed within the budget: its document takes several times the part's size
    // (small elements, a node of tens of bytes each), refused before the parse begins.
    pugi::xml_document parse(std::string_view bytes, const std::string& name) const {
        // A part of 10 MiB asks for 80 MiB still to come, so it is refused with TooBig while only
        // its text is in memory. Worksheets do not pass here: readSheet gives readWorksheet the
        // budget itself.
        budget_.check(bytes.size() * kDocumentBytesPerByte);
        return parsePart(bytes, name);
    }

    // Part names compare without regard to ASCII case.
    // Whether the package holds the part, without inflating it.
    bool has(const std::string& name) const { return byName_.count(core::asciiLowered(name)) != 0; }
    // The part's text, inflated when it was left deferred.
    const std::string* find(const std::string& name) const {
        auto it = byName_.find(core::asciiLowered(name));
        if (it == byName_.end()) return nullptr;
        Part& part = src_->parts[it->second];
        inflateDeferred(part, fileName_);
        return &part.content;
    }
    const std::string& need(const std::string& name, const std::string& what) const {
        if (const std::string* p = find(name)) return *p;
        throw Malformed(what + "「" + name + "」がありません (missing part)");
    }
    std::string exactName(const std::string& name) const {
        return src_->parts[byName_.at(core::asciiLowered(name))].name;
    }

    void checkKinds() {
        src_->contentTypes =
            parse(need("[Content_Types].xml", "内容の種類の一覧"), "[Content_Types].xml");
        types_ = readContentTypes(src_->contentTypes);
        // Macros are looked for by content type and by file name, so a macro part is noticed even
        // when only one of the two gives it away.
        for (const auto& p : src_->parts)
            if (types_.of(p.name).find("vbaProject") != std::string::npos ||
                core::asciiLowered(p.name).ends_with("vbaproject.bin"))
                throw Malformed(kMacros);
        const auto rootRels = parse(need("_rels/.rels", "関係の一覧"), "_rels/.rels");
        for (const auto& rel : readRelationships(rootRels, "")) {
            // Only the last segment of the type is compared, so the strict and the usual form both
            // get this far and the next test can tell them apart with a message of its own.
            if (relationshipKind(rel.type) != "officeDocument") continue;
            if (rel.type.starts_with("http://purl.oclc.org/ooxml/"))
                throw Malformed(
                    "Strict Open XML 形式のブックは開けません: 「Excel ブック "
                    "(*.xlsx)」で保存し直してください (Strict OOXML is not supported)");
            src_->workbookName = rel.target;
        }
        // Covers a missing relationship, an external target (read as an empty name) and a target
        // that is not in the package.
        if (src_->workbookName.empty() || !find(src_->workbookName))
            throw Malformed("ブックの本体がありません (no workbook part)");
        src_->workbookName = exactName(src_->workbookName);
        const std::string type = types_.of(src_->workbookName);
        if (type.find("macroEnabled") != std::string::npos) throw Malformed(kMacros);
        if (type != kSheetMain && type != kTemplateMain)
            throw Malformed("Excel ブック (.xlsx) ではありません (main part of type \"" +
                            type.substr(0, 80) + "\")");
    }

    void readSheetList() {
        const std::string& wbName = src_->workbookName;
        src_->workbook = parse(*find(wbName), wbName);
        useDefaultMainNamespace(src_->workbook);
        const auto book = src_->workbook.document_element();
        if (std::string_view(book.name()) != "workbook")
            throw Malformed("「" + wbName + "」はブックではありません (no <workbook>)");
        src_->workbookRelsName = relationshipsNameFor(wbName);
        if (find(src_->workbookRelsName)) {
            src_->workbookRelsName = exactName(src_->workbookRelsName);
            src_->workbookRels = parse(*find(src_->workbookRelsName), src_->workbookRelsName);
            bookRels_ = readRelationships(src_->workbookRels, wbName);
        }
        std::set<std::string> names;
        int element = 0,
            activeTab = static_cast<int>(
                book.child("bookViews").child("workbookView").attribute("activeTab").as_llong(0));
        for (auto s : book.child("sheets").children("sheet")) {
            const std::string name = unxstring(s.attribute("name").value());
            if (name.empty()) throw Malformed("名前のないシートがあります (sheet without a name)");
            if (!names.insert(core::asciiLowered(name)).second)
                throw Malformed("シート名「" + name + "」が二度あります (duplicate sheet name)");
            const ReadRelationship* rel = relationship(relationshipIdOf(s));
            if (!rel || rel->target.empty() || !has(rel->target))
                throw Malformed("シート「" + name + "」の部品がありません (dangling relationship)");
            const auto kind = relationshipKind(rel->type);
            if (kind == "macrosheet") throw Malformed(kMacros);
            if (element == activeTab && kind == "worksheet")
                activeWorksheet_ = static_cast<int>(worksheets_.size()) + 1;
            if (kind == "worksheet")
                worksheets_.push_back({name, exactName(rel->target), element});
            else
                src_->otherSheets.push_back({element, static_cast<int>(worksheets_.size())});
            ++element;
        }
        if (worksheets_.empty()) throw Malformed("ワークシートがありません (no worksheet)");
    }

    // The print area and print titles: names of the workbook that belong to one sheet. One
    // that cannot be read (a deleted range, "#REF!") prints as if absent.
    void readPrintNames(Workbook& wb) {
        const auto names = src_->workbook.document_element().child("definedNames");
        for (auto name : names.children("definedName")) {
            const std::string_view kind = name.attribute("name").value();
            const bool area = kind == "_xlnm.Print_Area", titles = kind == "_xlnm.Print_Titles";
            if (!area && !titles) continue;
            // The attribute counts all <sheet> entries, so it is matched with `element` and not
            // with the place in worksheets_. With Data, Chart1, Total, 2 means the second
            // worksheet. A name without the attribute gives -1, matches none and is passed over.
            const long long local = name.attribute("localSheetId").as_llong(-1);
            std::size_t k = 0;
            while (k < worksheets_.size() && worksheets_[k].element != local) ++k;
            if (k == worksheets_.size()) continue;
            Worksheet& sheet = *wb.sheet(static_cast<int>(k) + 1);
            // Starts from the settings the sheet already has, so that those not named here are
            // kept.
            PrintSettings print = sheet.printSettings();
            for (const std::string& a : areasOf(name.text().get())) {
                // Titles may give rows, columns or both: "Sheet1!$A:$B,Sheet1!$1:$2" sets columns
                // 1 to 2 and rows 1 to 2. Each area is tried both ways and fits at most one.
                if (titles) {
                    if (const auto rows = wholeLines(a, true)) print.titleRows = rows;
                    if (const auto columns = wholeLines(a, false)) print.titleColumns = columns;
                } else if (!print.area) {
                    try {
                        // Only the first area that can be read is kept; once it is set, the later
                        // ones of a print area in several pieces are passed over.
                        print.area = parseRangeRef(a);
                    } catch (const Error&) {
                        // not a range of cells: the sheet prints its used area
                    }
                }
            }
            // Reached even when no area could be read; the sheet then gets its own settings back.
            sheet.loadPrintSettings(std::move(print));
        }
    }

    const ReadRelationship* relationship(const std::string& id) const {
        for (const auto& r : bookRels_)
            if (r.id == id) return &r;
        return nullptr;
    }

    void readStylesAndStrings(Workbook& wb) {
        // The theme first: the styles' colours may name its scheme.
        std::vector<std::uint32_t> theme = readThemeColours(pugi::xml_document());
        for (const auto& rel : bookRels_)
            if (relationshipKind(rel.type) == "theme" && find(rel.target)) {
                // A parse that fails throws before the assignment, so `theme` keeps its earlier
                // colours. Only Malformed is caught: a theme too large for the budget still ends
                // the read.
                try {
                    theme = readThemeColours(parse(*find(rel.target), rel.target));
                } catch (const Malformed&) {
                    // Only shown: the default theme's colours stand in; the part is kept.
                }
            }
        wb.styles()->setThemeColours(std::move(theme));
        for (const auto& rel : bookRels_) {
            const auto kind = relationshipKind(rel.type);
            if (kind == "styles" && find(rel.target)) {
                src_->stylesName = exactName(rel.target);
                // Kept in src_ as a document, unlike the shared strings further down.
                src_->styles = parse(*find(rel.target), src_->stylesName);
                useDefaultMainNamespace(src_->styles);
                readStyles(src_->styles, src_->stylesName, *wb.styles());
            }
        }
        // After the styles: a rich string's colours may be indexed ones they redefine.
        for (const auto& rel : bookRels_)
            if (relationshipKind(rel.type) == "sharedStrings" && find(rel.target)) {
                src_->sharedStringsName = exactName(rel.target);
                // Not kept as a document (several times the part's size): a save that
                // adds strings parses the part's text again.
                auto doc = parse(*find(rel.target), src_->sharedStringsName);
                useDefaultMainNamespace(doc);
                src_->sharedStrings = readSharedStrings(doc, coloursOf(*wb.styles()));
            }
        // Must be set before the first readSheet, which passes it to readWorksheet. Without a
        // styles part it is 1.
        src_->styleCount = src_->stylesName.empty() ? 1 : wb.styles()->size();
    }

    void readSheet(Workbook& wb, const SheetRef& ref) {
        auto sheet = std::make_shared<Worksheet>(ref.name, wb.styles());
        auto source = std::make_shared<SheetSource>();
        source->partName = ref.part;
        source->sheetElement = ref.element;
        // The rows are parsed in place and then held by the model: the part's text is
        // taken, and an unchanged sheet is saved from its stored data.
        if (!sheetParts_.insert(core::asciiLowered(ref.part)).second)
            throw Malformed("シート「" + ref.name + "」の部品「" + ref.part +
                            "」がほかのシートと共有されています (a worksheet part shared by two "
                            "sheets)");
        Part& part = src_->parts[byName_.at(core::asciiLowered(ref.part))];
        const SheetContext context{&src_->sharedStrings, src_->styleCount, "", &budget_};
        if (part.deferred) {
            // Never whole: inflated and parsed a window at a time.
            PartStream stream(part.stored, fileName_);
            readWorksheet(stream, context, *sheet, *source);
            part.deferred = false;
        } else {
            std::string bytes = part.stored.fromFile ? std::move(part.content) : part.content;
            readWorksheet(bytes, context, *sheet, *source);
        }
        const std::string drawingId =
            relationshipIdOf(source->dom.document_element().child("drawing"));
        if (find(relationshipsNameFor(ref.part))) {
            source->relsName = exactName(relationshipsNameFor(ref.part));
            source->rels = parse(*find(source->relsName), source->relsName);
        }
        if (!drawingId.empty()) {
            for (const auto& rel : readRelationships(source->rels, ref.part))
                if (rel.id == drawingId && !rel.target.empty() && find(rel.target)) {
                    source->drawingName = exactName(rel.target);
                    // Only a drawing part of the sheet's own: a sheet or another sheet's
                    // drawing would be written over by the sheet's shapes.
                    if (types_.of(source->drawingName) != kDrawing ||
                        !drawings_.insert(core::asciiLowered(source->drawingName)).second)
                        throw Malformed("シート「" + ref.name + "」の図形の部品「" +
                                        source->drawingName +
                                        "」が図形の部品ではないか、ほかのシートと共有されています "
                                        "(the drawing relationship points at another kind of "
                                        "part or a shared one)");
                    source->drawing = parse(*find(rel.target), source->drawingName);
                }
            if (source->drawingName.empty())
                throw Malformed("シート「" + ref.name +
                                "」の図形の部品がありません (dangling relationship)");
            // The drawing's own relationships: its pictures' files and its charts.
            std::vector<ReadRelationship> related;
            if (const std::string* rels = find(relationshipsNameFor(source->drawingName))) {
                const std::string relsName = relationshipsNameFor(source->drawingName);
                try {
                    related = readRelationships(parse(*rels, relsName), source->drawingName);
                } catch (const Malformed&) {
                    // Only shown, never written from: the workbook opens without its
                    // pictures and charts shown, and saves the part as read.
                    related.clear();
                }
            }
            readDrawing(*source, *sheet, source->linesAsRead,
                        [&](std::string_view id) -> const std::string* {
                            for (const auto& rel : related)
                                if (rel.id == id && !rel.target.empty()) return find(rel.target);
                            return nullptr;
                        });
        }
        readHeaderPictures(*source, *sheet, ref.part);
        source->revision = sheet->revision();
        source->cellRevision = sheet->cellRevision();
        sheet->setSource(source);
        wb.appendLoadedSheet(std::move(sheet));
    }

    // The header drawing's pictures, for printing. Shown only: a part that cannot be read
    // leaves the header without them, and the file keeps it as it was.
    void readHeaderPictures(const SheetSource& source, Worksheet& sheet, const std::string& part) {
        const std::string id =
            relationshipIdOf(source.dom.document_element().child("legacyDrawingHF"));
        if (id.empty()) return;
        try {
            for (const auto& rel : readRelationships(source.rels, part)) {
                if (rel.id != id || rel.target.empty() || !find(rel.target)) continue;
                const std::string vmlName = exactName(rel.target);
                const pugi::xml_document vml = parse(*find(rel.target), vmlName);
                std::vector<ReadRelationship> related;
                if (const std::string* rels = find(relationshipsNameFor(vmlName)))
                    related =
                        readRelationships(parse(*rels, relationshipsNameFor(vmlName)), vmlName);
                readHeaderFooterPictures(vml, sheet,
                                         [&](std::string_view rid) -> const std::string* {
                                             for (const auto& r : related)
                                                 if (r.id == rid && !r.target.empty())
                                                     return find(r.target);
                                             return nullptr;
                                         });
            }
        } catch (const Malformed&) {
            // (the pictures are left out; the parts stay as read)
        }
    }

    static constexpr const char* kMacros =
        "マクロ付きのブックは開けません: 保存するとマクロが失われるため (macro-enabled workbooks "
        "are refused)";

    MemoryBudget budget_;  // from before the package is inflated
    std::shared_ptr<BookSource> src_;
    std::map<std::string, std::size_t> byName_;
    ContentTypes types_;
    std::vector<ReadRelationship> bookRels_;
    std::vector<SheetRef> worksheets_;
    std::set<std::string> drawings_;    // drawing parts taken by a sheet, lowered
    std::set<std::string> sheetParts_;  // worksheet parts read, lowered
    std::string fileName_;              // the file, as refusals name it
    // Counted from 1 among the worksheets only.
    int activeWorksheet_ = 1;
};

}  // namespace

std::shared_ptr<Workbook> readWorkbook(std::string_view bytes, const std::string& path) {
    // Copies the bytes, since the workbook keeps them after the caller's view may be gone.
    return readWorkbook(std::make_shared<const std::string>(bytes), path);
}

std::shared_ptr<Workbook> readWorkbook(std::shared_ptr<const std::string> bytes,
                                       const std::string& path) {
    const std::string fileName = core::fileNameOf(path);
    try {
        PackageReader reader(std::move(bytes), fileName);
        return reader.read(path, fileName);
    } catch (const TooBig& e) {
        throw Error("「" + fileName + "」は大きすぎて開けません: " + e.what());
    } catch (const Malformed& e) {
        throw Error("「" + fileName + "」を開けません: " + e.what());
    } catch (const std::bad_alloc&) {
        throw Error("「" + fileName + "」を開けません: メモリが足りません (out of memory)");
    }
}

// The tabs in the order to show them: the workbook's present worksheets, with an empty kind, and
// between them the chart sheets and others from the file, each with its relationship kind.
std::vector<SheetTab> sheetTabs(const Workbook& wb) {
    std::vector<SheetTab> tabs;
    const BookSource* src = wb.source().get();
    // Indexed by OtherSheet::sheetElement, so it must hold every <sheet> entry, worksheets
    // included.
    std::vector<pugi::xml_node> elements;
    if (src)
        for (auto s : src->workbook.document_element().child("sheets").children("sheet"))
            elements.push_back(s);
    // The sheets of other kinds that came before worksheet `before` + 1 (at the end: all
    // those after the last worksheet, however many there were when read).
    const auto others = [&](int before, bool atEnd) {
        if (!src) return;
        for (const OtherSheet& other : src->otherSheets) {
            // Within the list a sheet must match its count exactly; at the end, that count or more
            // will do. A chart read after three worksheets stands before the fourth if one was
            // added, and comes last if only two are left, so it is listed once either way.
            if (atEnd ? other.worksheetsBefore < before : other.worksheetsBefore != before)
                continue;
            const pugi::xml_node element =
                elements.at(static_cast<std::size_t>(other.sheetElement));
            // Stays "sheet" when no relationship has the element's id.
            std::string kind = "sheet";
            const std::string id = relationshipIdOf(element);
            for (auto rel : src->workbookRels.document_element().children("Relationship"))
                if (id == rel.attribute("Id").value())
                    kind = std::string(relationshipKind(rel.attribute("Type").value()));
            tabs.push_back({unxstring(element.attribute("name").value()), kind});
        }
    };
    for (int i = 1; i <= wb.sheetCount(); ++i) {
        // Before worksheet i come the others that had i - 1 worksheets ahead of them.
        others(i - 1, false);
        tabs.push_back({wb.sheet(i)->name(), {}});
    }
    others(wb.sheetCount(), true);
    return tabs;
}

std::shared_ptr<Workbook> openWorkbook(const std::string& path) {
    std::optional<std::string> bytes;
    try {
        // An empty result means there is no such file; other failures come as a FileError and are
        // passed on as an Error with the same text.
        bytes = core::readSmallFile(path, kMaxWorkbookFileBytes);
    } catch (const core::FileError& e) {
        throw Error(e.what());
    }
    if (!bytes) throw Error("「" + path + "」が見つかりません (no such file)");
    // The bytes are moved into the shared string, which avoids the copy the string_view form
    // makes.
    return readWorkbook(std::make_shared<const std::string>(std::move(*bytes)), path);
}

}  // namespace engine::xlsx
