// Reading xl/worksheets/sheetN.xml into a worksheet: cells, formats, sizes, merges, page
// set-up and breaks; whatever the model does not hold stays in the sheet's source.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "core/ascii.h"
#include "engine/cell_ref.h"
#include "engine/error.h"
#include "engine/formula.h"
#include "engine/geometry.h"
#include "engine/worksheet.h"
#include "engine/xlsx/memory_budget.h"
#include "engine/xlsx/part_stream.h"
#include "engine/xlsx/readers.h"
#include "engine/xlsx/xml_pieces.h"

namespace engine::xlsx {

namespace {
// Cells are stored densely up to each row's last column: a file that spreads a few cells
// far apart would otherwise make the model allocate without bound.
constexpr long long kMaxCellSlots = 5'000'000;

struct SharedFormula {
    int row = 0, col = 0;
    std::string formula;
};

class SheetReader {
public:
    SheetReader(const SheetContext& ctx, Worksheet& sheet, SheetSource& source)
        : ctx_(ctx), sheet_(sheet), source_(source), part_(source.partName) {}

    // The rows of sheetData (or of a piece of it): called once per piece, in order.
    void readRows(pugi::xml_node data) {
        for (auto row : data.children("row")) {
            const int r =
                static_cast<int>(intAttribute(row, "r", lastRow_ + 1, 1, kMaxRows, part_));
            lastRow_ = r;
            readRow(row, r);
            reserveCells(row, r);
            int lastCol = 0;
            for (auto c : row.children("c")) {
                lastCol = readCell(c, r, lastCol);
                if (ctx_.budget && ++cellsRead_ % kCellsBetweenChecks == 0) ctx_.budget->check();
            }
        }
    }

    // Everything but the rows.
    void readRest(pugi::xml_node ws) {
        readFormat(ws.child("sheetFormatPr"));
        readCols(ws.child("cols"));
        readMerges(ws.child("mergeCells"));
        readPage(ws);
        for (auto v : ws.child("sheetViews").children("sheetView"))
            if (boolAttribute(v, "tabSelected", false)) source_.selected = true;
        readFrozenPanes(ws.child("sheetViews").child("sheetView").child("pane"));
    }

private:
    [[noreturn]] void bad(const std::string& what) const {
        throw Malformed("「" + part_ + "」の" + what);
    }

    CellRect rangeOf(std::string_view ref) const {
        try {
            return parseRangeRef(ref);
        } catch (const Error&) {
            bad(" 範囲「" + std::string(ref.substr(0, 40)) +
                "」が正しくありません (bad reference)");
        }
    }

    // A frozen pane counts the rows and columns it keeps in sight (a split pane gives
    // distances instead, and scrolls as one: the window shows it unsplit). A count that is
    // not one is left out rather than refusing the sheet over how it was last viewed.
    void readFrozenPanes(pugi::xml_node pane) {
        const std::string_view state = pane.attribute("state").value();
        if (state != "frozen" && state != "frozenSplit") return;
        const auto count = [&](const char* name, int max) {
            const double v = pane.attribute(name).as_double(0);
            return v >= 1 && v < max ? static_cast<int>(v) : 0;
        };
        sheet_.setFrozenPanes({count("ySplit", kMaxRows), count("xSplit", kMaxColumns)});
        source_.frozen = sheet_.frozenPanes();
    }

    // The sheet's own default row height and column width (in the default font's digits);
    // what it leaves out, or gives out of range, comes from the workbook's default font.
    void readFormat(pugi::xml_node format) {
        if (!format) return;
        geometry::SheetMetrics m = sheet_.metrics();
        const double row = numberAttribute(format, "defaultRowHeight", m.defaultRowPt, part_);
        if (row > 0 && row <= 409.5) m.defaultRowPt = row;
        if (format.attribute("defaultColWidth")) {
            const double width = numberAttribute(format, "defaultColWidth", 0, part_);
            if (width > 0 && width <= 255)
                m.defaultColumnPx = geometry::pixelsOfStoredWidth(width, m.digitPx);
        } else if (format.attribute("baseColWidth")) {
            const double base = numberAttribute(format, "baseColWidth", 8, part_);
            if (base >= 0 && base <= 255)
                m.defaultColumnPx = geometry::defaultColumnPixels(base, m.digitPx);
        }
        sheet_.setMetrics(m);
    }

    void readCols(pugi::xml_node cols) {
        for (auto col : cols.children("col")) {
            const int first = static_cast<int>(intAttribute(col, "min", 0, 1, kMaxColumns, part_));
            const int last =
                static_cast<int>(intAttribute(col, "max", 0, first, kMaxColumns, part_));
            if (first == 0) bad(" 列に min がありません (col without min)");
            auto kept = source_.kept.append_copy(col);
            if (source_.cols.size() < static_cast<std::size_t>(last)) {
                source_.cols.resize(static_cast<std::size_t>(last));
                source_.columnPx.resize(static_cast<std::size_t>(last), 0);
            }
            int px = 0;
            if (col.attribute("width")) {
                const double width = numberAttribute(col, "width", 0, part_);
                if (width < 0 || width > 255) bad(" 列幅が範囲外です (col width)");
                px = geometry::pixelsOfStoredWidth(width, sheet_.metrics().digitPx);
                sheet_.loadColumnPixels(first, last, px);
            }
            for (int c = first; c <= last; ++c) {
                source_.cols[static_cast<std::size_t>(c - 1)] = kept;
                source_.columnPx[static_cast<std::size_t>(c - 1)] = px;
                if (boolAttribute(col, "hidden", false)) sheet_.setColumnHidden(c, true);
            }
        }
    }

    // The cells the model will hold once `row` reaches column `col`, within the limit.
    void countSlots(int row, int col) {
        const int before = sheet_.lastColumnInRow(row);
        if (col > before && (slots_ += col - before) > kMaxCellSlots)
            bad(" セルが多すぎるか離れすぎています (too many cells for the model)");
    }

    // The row's last cell is usually its widest: room for all of them at once.
    void reserveCells(pugi::xml_node row, int r) {
        const auto last = row.last_child();
        if (std::string_view(last.name()) != "c" || !last.attribute("r")) return;
        const CellRect at = rangeOf(last.attribute("r").value());
        if (!at.isSingleCell() || at.top != r) return;
        countSlots(r, at.left);
        sheet_.reserveRow(r, at.left);
    }

    void readRow(pugi::xml_node row, int r) {
        if (row.attribute("ht")) {
            const double ht = numberAttribute(row, "ht", 0, part_);
            if (ht < 0 || ht > 409.5) bad(" 行の高さが範囲外です (row height)");
            sheet_.setRowHeight(r, r, ht);
            source_.rowHeights[r] = ht;
        }
        if (boolAttribute(row, "hidden", false)) sheet_.setRowHidden(r, true);
        bool extra = false;
        for (auto a : row.attributes()) {
            const std::string_view n = a.name();
            extra = extra || (n != "r" && n != "spans" && n != "ht" && n != "hidden");
        }
        if (extra || row.attribute("ht")) {
            auto kept = source_.kept.append_child("row");
            for (auto a : row.attributes()) kept.append_copy(a);
            source_.rows[r] = kept;
        }
    }

    int readCell(pugi::xml_node c, int r, int prevCol) {
        // One pass over the attributes and one over the children: a sheet may hold
        // millions of cells, each with a few of both.
        pugi::xml_attribute ref, style, type;
        bool kept = false;  // anything beyond the model
        for (auto a : c.attributes()) {
            const char* n = a.name();
            if (n[0] == 'r' && !n[1])
                ref = a;
            else if (n[0] == 's' && !n[1])
                style = a;
            else if (n[0] == 't' && !n[1])
                type = a;
            else
                kept = true;
        }
        pugi::xml_node v, f;
        for (auto child : c.children()) {
            const char* n = child.name();
            if (n[0] == 'v' && !n[1])
                v = v ? v : child;
            else if (n[0] == 'f' && !n[1])
                f = f ? f : child;
            else
                kept = true;
        }
        int row = r, col = prevCol + 1;
        if (ref) {
            const CellRect at = rangeOf(ref.value());
            if (!at.isSingleCell())
                bad(" セル番地「" + std::string(ref.value()) + "」が正しくありません");
            row = at.top, col = at.left;
        }
        if (col > kMaxColumns) bad(" セルが列の上限を超えています (cell beyond XFD)");
        countSlots(row, col);

        Cell cell;
        if (style)
            cell.style = static_cast<std::uint32_t>(
                intAttribute(c, "s", 0, 0, static_cast<long long>(ctx_.styleCount) - 1, part_));
        const std::string_view t = type.value();
        kept = kept || t == "e" || t == "d" || t == "inlineStr";

        if (t == "s") {
            const auto index =
                intAttributeText(v, static_cast<long long>(ctx_.sharedStrings->size()) - 1);
            const SharedString& s = (*ctx_.sharedStrings)[static_cast<std::size_t>(index)];
            cell.kind = ValueKind::Text;
            cell.text = s.held;  // shared, not copied: a string may serve a million cells
            kept = kept || s.rich;
            if (s.runs) sheet_.loadRichText(row, col, s.runs);
        } else if (t == "str" || t == "e" || t == "d") {
            cell.kind = v ? ValueKind::Text : ValueKind::Empty;
            cell.text = unxstring(v.child_value());
        } else if (t == "inlineStr") {
            cell.kind = ValueKind::Text;
            std::string text;
            for (auto part : c.child("is").children()) {
                if (std::string_view(part.name()) == "t") text += part.child_value();
                if (std::string_view(part.name()) == "r") text += part.child("t").child_value();
            }
            cell.text = unxstring(text);
            if (auto runs = readRuns(c.child("is"), coloursOf(sheet_.styles())); !runs.empty())
                sheet_.loadRichText(row, col, std::make_shared<const RichText>(std::move(runs)));
        } else if (t == "b") {
            cell.kind = v ? ValueKind::Boolean : ValueKind::Empty;
            cell.number = std::string_view(v.child_value()) == "1" ? 1 : 0;
        } else if (t.empty() || t == "n") {
            if (v && *v.child_value()) {
                if (!parseNumber(v.child_value(), cell.number))
                    bad(" セル " + cellName(row, col) + " の値が数ではありません (not a number)");
                cell.kind = ValueKind::Number;
            }
        } else {
            bad(" セル " + cellName(row, col) + " の型「" + std::string(t.substr(0, 20)) +
                "」を知りません (unknown cell type)");
        }

        const bool plain = !kept;  // nothing beyond the model but what its formula says
        if (f) readFormula(f, row, col, cell, kept);
        if (kept) {
            const std::uint64_t key = SheetSource::cellKey(row, col);
            if (const auto si = plainFollower(f, cell); plain && si)
                source_.sharedFollowers[key] = *si;
            else if (!f && isPlainInline(c, t))
                source_.inlineCells.push_back(key);
            else
                source_.cells[key] = source_.kept.append_copy(c);
        }
        cell.kept = kept;
        sheet_.loadCell(row, col, std::move(cell));
        return col;
    }

    // An inline string that its cell and text say whole, so that it is written back as read
    // without a copy of its XML: <c r= s= t="inlineStr"><is><t>text</t></is></c>, the text
    // without _xHHHH_ escapes or carriage returns. A sheet may hold a million.
    static bool isPlainInline(pugi::xml_node c, std::string_view type) {
        // t last: the kept cell's XML would keep it after r and s.
        if (type != "inlineStr" || std::string_view(c.last_attribute().name()) != "t") return false;
        for (auto a : c.attributes()) {
            const std::string_view n = a.name();
            if (n != "r" && n != "s" && n != "t") return false;
        }
        const auto is = c.first_child();
        const auto t = is.first_child();
        const auto text = t.first_child();
        if (std::string_view(is.name()) != "is" || is.next_sibling() || is.first_attribute() ||
            std::string_view(t.name()) != "t" || t.next_sibling() || t.first_attribute() ||
            text.type() != pugi::node_pcdata || text.next_sibling())
            return false;
        const std::string_view raw = text.value();
        return !raw.empty() && raw.find_first_of("_\r") == std::string_view::npos;
    }

    // The shared formula a cell follows when its <f> says only that (t="shared" and si,
    // nothing else) and its first cell was read: such a cell is kept as its index alone,
    // not as a copy of its XML (a sheet may hold a million of them).
    std::optional<long long> plainFollower(pugi::xml_node f, const Cell& cell) const {
        if (!f || !cell.hasFormula || *f.child_value() || f.first_child()) return std::nullopt;
        int attributes = 0;
        for (auto a : f.attributes()) {
            const std::string_view n = a.name();
            if (n != "t" && n != "si") return std::nullopt;
            ++attributes;
        }
        if (attributes != 2 || std::string_view(f.attribute("t").value()) != "shared")
            return std::nullopt;
        const long long si = f.attribute("si").as_llong(-1);
        if (!shared_.count(si)) return std::nullopt;
        return si;
    }

    void readFormula(pugi::xml_node f, int row, int col, Cell& cell, bool& kept) {
        kept = kept || f.first_attribute();
        std::string text = unxstring(f.child_value());
        const std::string_view type = f.attribute("t").value();
        if (type == "shared") {
            const long long si = intAttribute(f, "si", -1, 0, 1 << 30, part_);
            if (f.attribute("ref") && !text.empty()) {
                shared_[si] = {row, col, text};
            } else if (auto master = shared_.find(si); master != shared_.end()) {
                text = shiftFormula(master->second.formula, row - master->second.row,
                                    col - master->second.col);
            }
        }
        if (text.empty()) return;  // a cell of an array or data table: a value only
        cell.hasFormula = true;
        cell.formula = std::move(text);
    }

    long long intAttributeText(pugi::xml_node v, long long max) const {
        const std::string_view text = v.child_value();
        long long n = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > max)
            bad(" 共有文字列の番号「" + std::string(text.substr(0, 20)) +
                "」が範囲外です (shared string index out of range)");
        return n;
    }

    void readMerges(pugi::xml_node merges) {
        for (auto m : merges.children("mergeCell")) {
            const CellRect r = rangeOf(m.attribute("ref").value());
            if (!r.isSingleCell()) sheet_.loadMerge(r);
        }
    }

    void readPage(pugi::xml_node ws) {
        PageSetup page;
        page.fitToPage =
            boolAttribute(ws.child("sheetPr").child("pageSetUpPr"), "fitToPage", false);
        const auto options = ws.child("printOptions");
        page.centerHorizontally = boolAttribute(options, "horizontalCentered", false);
        page.centerVertically = boolAttribute(options, "verticalCentered", false);
        if (const auto m = ws.child("pageMargins")) {
            // Inches in the file, points in the model.
            const auto inches = [&](const char* name, double points) {
                const double v = numberAttribute(m, name, points / 72, part_);
                if (v < 0 || v > 100) bad(" 余白が範囲外です (page margin)");
                return v * 72;
            };
            page.leftMargin = inches("left", page.leftMargin);
            page.rightMargin = inches("right", page.rightMargin);
            page.topMargin = inches("top", page.topMargin);
            page.bottomMargin = inches("bottom", page.bottomMargin);
            page.headerMargin = inches("header", page.headerMargin);
            page.footerMargin = inches("footer", page.footerMargin);
        }
        const auto setup = ws.child("pageSetup");
        // Without a paper size the spreadsheet prints on the printer's own: A4 here.
        page.paperSize = static_cast<int>(intAttribute(setup, "paperSize", 9, 0, 1000, part_));
        page.zoom = static_cast<int>(intAttribute(setup, "scale", 100, 0, 1000, part_));
        page.fitToPagesWide =
            static_cast<int>(intAttribute(setup, "fitToWidth", 1, 0, 32767, part_));
        page.fitToPagesTall =
            static_cast<int>(intAttribute(setup, "fitToHeight", 1, 0, 32767, part_));
        page.orientation = std::string_view(setup.attribute("orientation").value()) == "landscape"
                               ? xl::kLandscape
                               : xl::kPortrait;
        sheet_.updatePageSetup([&](PageSetup& p) { p = page; });
        source_.page = page;
        for (auto brk : ws.child("rowBreaks").children("brk")) {
            const int id = static_cast<int>(intAttribute(brk, "id", 0, 0, kMaxRows - 1, part_));
            if (id > 0) sheet_.addRowBreak(id + 1);
        }
        source_.rowBreaks = sheet_.rowBreaks();
        readPrintSettings(ws, setup, options);
        readConditionalFormats(ws);
    }

    // The conditional formats, read only for showing: one that cannot be read is left
    // out of the picture (and kept in the file).
    void readConditionalFormats(pugi::xml_node ws) {
        std::vector<ConditionalFormat> formats;
        const ColourTables colours{sheet_.styles().themeColours(), {}};
        for (auto cf : ws.children("conditionalFormatting")) {
            ConditionalFormat f;
            std::string_view refs = cf.attribute("sqref").value();
            while (!refs.empty()) {
                const auto space = refs.find(' ');
                const std::string_view ref = refs.substr(0, space);
                try {
                    if (!ref.empty()) f.ranges.push_back(parseRangeRef(ref));
                } catch (const Error&) {
                    // not a range: that part of the format is not shown
                }
                refs =
                    space == std::string_view::npos ? std::string_view() : refs.substr(space + 1);
            }
            for (auto rule : cf.children("cfRule")) {
                ConditionalRule r;
                const std::string_view type = rule.attribute("type").value();
                using K = ConditionalRule::Kind;
                r.kind = type == "cellIs"            ? K::CellIs
                         : type == "top10"           ? K::Top
                         : type == "duplicateValues" ? K::Duplicate
                         : type == "uniqueValues"    ? K::Unique
                         : type == "colorScale"      ? K::ColourScale
                         : type == "dataBar"         ? K::DataBar
                                                     : K::Other;
                r.op = rule.attribute("operator").value();
                for (auto formula : rule.children("formula"))
                    r.values.push_back(formula.text().get());
                r.differential = static_cast<int>(rule.attribute("dxfId").as_llong(-1));
                r.priority = static_cast<int>(rule.attribute("priority").as_llong(0));
                r.stopIfTrue = boolAttribute(rule, "stopIfTrue", false);
                r.rank = static_cast<int>(
                    std::clamp<long long>(rule.attribute("rank").as_llong(10), 0, 1000000));
                r.percent = boolAttribute(rule, "percent", false);
                r.bottom = boolAttribute(rule, "bottom", false);
                const auto scale = rule.child(r.kind == K::DataBar ? "dataBar" : "colorScale");
                std::vector<pugi::xml_node> stops, colourNodes;
                for (auto c : scale.children("cfvo")) stops.push_back(c);
                for (auto c : scale.children("color")) colourNodes.push_back(c);
                for (std::size_t k = 0; k < stops.size(); ++k) {
                    ConditionalRule::Stop stop;
                    stop.type = stops[k].attribute("type").value();
                    stop.value = stops[k].attribute("val").as_double(0);
                    const auto colour = k < colourNodes.size() ? colourNodes[k]
                                        : colourNodes.empty()  ? pugi::xml_node()
                                                               : colourNodes.front();
                    stop.rgb = colourOf(colour, colours).value_or(0x638EC6);
                    r.stops.push_back(stop);
                }
                f.rules.push_back(std::move(r));
            }
            if (!f.ranges.empty() && !f.rules.empty()) formats.push_back(std::move(f));
        }
        sheet_.loadConditionalFormats(std::move(formats));
    }

    // What only printing reads: headers and footers, column breaks, grid lines and headings, the
    // first page number and the page order. (The print area and titles are the workbook's names.)
    void readPrintSettings(pugi::xml_node ws, pugi::xml_node setup, pugi::xml_node options) {
        PrintSettings print;
        const auto hf = ws.child("headerFooter");
        print.header = hf.child("oddHeader").text().get();
        print.footer = hf.child("oddFooter").text().get();
        print.differentFirst = boolAttribute(hf, "differentFirst", false);
        print.firstHeader = hf.child("firstHeader").text().get();
        print.firstFooter = hf.child("firstFooter").text().get();
        // Read leniently: a value out of range only prints as if absent (the file opened
        // before these were read, and must still).
        for (auto brk : ws.child("colBreaks").children("brk")) {
            const long long id = brk.attribute("id").as_llong(0);
            if (id > 0 && id < kMaxColumns) print.columnBreaks.insert(static_cast<int>(id) + 1);
        }
        print.gridLines = boolAttribute(options, "gridLines", false);
        print.headings = boolAttribute(options, "headings", false);
        const long long first = setup.attribute("firstPageNumber").as_llong(1);
        if (boolAttribute(setup, "useFirstPageNumber", false) && first >= -32768 && first <= 32767)
            print.firstPageNumber = static_cast<int>(first);
        print.acrossThenDown =
            std::string_view(setup.attribute("pageOrder").value()) == "overThenDown";
        sheet_.loadPrintSettings(std::move(print));
    }

    const SheetContext& ctx_;
    Worksheet& sheet_;
    SheetSource& source_;
    const std::string& part_;
    long long slots_ = 0;
    int lastRow_ = 0;
    std::map<long long, SharedFormula> shared_;
    // The memory budget is looked at every so many cells (a look costs a few microseconds).
    static constexpr std::size_t kCellsBetweenChecks = 16384;
    std::size_t cellsRead_ = 0;
};
}  // namespace

namespace {
// The rows are parsed this many bytes at a time: a piece's document stays small and its
// memory is used again for the next, where the whole sheet's would take several times the
// part (a node of tens of bytes for each cell, value and attribute).
constexpr std::size_t kPieceBytes = 256 << 10;

// `text` parsed within the budget as the sheet's kept document; its <worksheet>.
pugi::xml_node parseKept(std::string_view text, const SheetContext& ctx, SheetSource& source) {
    if (ctx.budget) ctx.budget->check(text.size() * kDocumentBytesPerByte);
    source.dom = parsePart(text, source.partName);
    useDefaultMainNamespace(source.dom);
    const auto ws = source.dom.document_element();
    if (std::string_view(ws.name()) != "worksheet")
        throw Malformed("「" + source.partName + "」はワークシートではありません (no <worksheet>)");
    return ws;
}

// Whether the part is UTF-8 text (no UTF-16 or UTF-32 bytes, no other encoding declared):
// only then are its rows cut into pieces.
bool isUtf8(std::string_view bytes) {
    if (bytes.substr(0, 4).find('\0') != std::string_view::npos || bytes.starts_with("\xFF\xFE") ||
        bytes.starts_with("\xFE\xFF"))
        return false;
    if (!bytes.starts_with("<?xml")) return true;
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) return true;
    const auto quote = declaration.find_first_of("\"'", at);
    if (quote == std::string_view::npos) return false;
    const auto end = declaration.find(declaration[quote], quote + 1);
    const std::string name = core::asciiLowered(declaration.substr(quote + 1, end - quote - 1));
    return name == "utf-8" || name == "utf8";
}

// The whole part as one document: for a part in another encoding, or one whose markup the
// piece walk cannot follow (the parse then says what is wrong with it).
void readWhole(std::string_view bytes, SheetReader& reader, const SheetContext& ctx,
               SheetSource& source) {
    const auto ws = parseKept(bytes, ctx, source);
    reader.readRows(ws.child("sheetData"));
    reader.readRest(ws);
    // The model holds the rows now (kept cells are in source.kept): the sheet is kept
    // without them, copied rather than emptied node by node.
    pugi::xml_document rest;
    for (auto node : source.dom.children()) {
        if (node != source.dom.document_element()) {
            rest.append_copy(node);
            continue;
        }
        auto root = rest.append_child(node.name());
        for (auto a : node.attributes()) root.append_copy(a);
        for (auto child : node.children())
            if (std::string_view(child.name()) == "sheetData")
                root.append_child("sheetData");
            else
                root.append_copy(child);
    }
    source.dom = std::move(rest);
}

// Why the text's characters are no XML's, as a refusal of the part.
void checkCharacters(std::string_view text, const std::string& part) {
    if (const std::string fault = xmlCharacterFault(text); !fault.empty())
        throw Malformed("「" + part + "」の XML が壊れています (" + fault + ")");
}

// What both piece walks share. The main namespace's prefix, from the root's start tag
// alone; nullopt when the tag does not read (the whole part's parse then says why).
std::optional<std::string> rootPrefix(const ChildStart& start) {
    pugi::xml_document root;
    const std::string tag = std::string(start.rootTag) + "</" + std::string(start.rootName) + ">";
    if (!root.load_buffer(tag.data(), tag.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    return mainNamespacePrefix(root.document_element());
}

// A piece of rows parsed where it lies (`offset` into the part) and read.
void readPiece(pugi::xml_document& rows, char* at, std::size_t size, std::size_t offset,
               const std::string& prefix, SheetReader& reader, const std::string& part) {
    const auto parsed = rows.load_buffer_inplace(
        at, size, pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment,
        pugi::encoding_utf8);
    if (!parsed)
        throw Malformed("「" + part + "」の XML が壊れています (" + parsed.description() +
                        ", offset " +
                        std::to_string(offset + static_cast<std::size_t>(parsed.offset)) + ")");
    if (!prefix.empty()) dropPrefix(rows, prefix);
    reader.readRows(rows);
}

// The part without its rows (the start and end tags of sheetData stay, empty), read as the
// whole read keeps it: every sheetData empty (a second one, which the format does not
// allow, is not read either).
void readRest(const std::string& rest, SheetReader& reader, const SheetContext& ctx,
              SheetSource& source) {
    const auto ws = parseKept(rest, ctx, source);
    for (auto data : ws.children("sheetData")) {
        while (data.first_attribute()) data.remove_attribute(data.first_attribute());
        while (data.first_child()) data.remove_child(data.first_child());
    }
    reader.readRest(ws);
}

// The rows piece by piece, parsed where they lie in `bytes`; then the rest of the part.
bool readInPieces(std::string& bytes, SheetReader& reader, const SheetContext& ctx,
                  SheetSource& source) {
    const auto start = findChildStart(bytes, "sheetData");
    if (!start) return false;
    const std::string& part = source.partName;
    checkCharacters(bytes, part);
    const auto prefix = rootPrefix(*start);
    if (!prefix) return false;
    if (ctx.budget) ctx.budget->check(kPieceBytes * kDocumentBytesPerByte);
    std::size_t from = start->contentBegin, contentEnd = 0;
    pugi::xml_document rows;
    for (;;) {
        const Piece piece = nextPiece(bytes, from, kPieceBytes);
        readPiece(rows, bytes.data() + from, piece.end - from, from, *prefix, reader, part);
        if (piece.last) {
            contentEnd = piece.end;
            break;
        }
        from = piece.end;
    }
    rows.reset();
    std::string rest;
    rest.reserve(start->contentBegin + bytes.size() - contentEnd);
    rest.append(bytes, 0, start->contentBegin).append(bytes, contentEnd);
    readRest(rest, reader, ctx, source);
    return true;
}
}  // namespace

namespace {
// Inflated this much at a time into the window.
constexpr std::size_t kInflateBytes = 256 << 10;

// The part's text up to the content of its sheetData, inflated until it is found: nullopt
// when the part ends first, or its markup cannot be walked (`head` then holds it all).
std::optional<ChildStart> headOf(PartStream& in, std::string& head) {
    for (;;) {
        if (auto start = findChildStart(head, "sheetData")) return start;
        if (!in.more(head, std::max(kInflateBytes, head.size()))) return std::nullopt;
    }
}

// The rows piece by piece as readInPieces reads them, through a window of the part that
// is inflated as it is read and emptied as its pieces are: the part never stands whole.
// False, with nothing read, when the walk cannot begin (`head` then holds what came).
bool readStreamed(PartStream& in, std::string& head, SheetReader& reader, const SheetContext& ctx,
                  SheetSource& source) {
    const auto start = headOf(in, head);
    if (!start) return false;
    const auto prefix = rootPrefix(*start);
    if (!prefix) return false;
    const std::string& part = source.partName;
    std::string rest(head, 0, start->contentBegin);  // the part before the rows
    checkCharacters(rest, part);
    if (ctx.budget) ctx.budget->check(kPieceBytes * kDocumentBytesPerByte);
    std::string& window = head;
    std::size_t from = start->contentBegin, base = 0;  // base: the window's offset in the part
    pugi::xml_document rows;
    for (;;) {
        while (window.size() - from < 2 * kPieceBytes && in.more(window, kInflateBytes)) {
        }
        Piece piece = nextPiece(window, from, kPieceBytes);
        // A piece cut by the window's end, not by the content's: more of the part first.
        while (piece.last && piece.end == window.size() &&
               in.more(window, std::max(kInflateBytes, window.size() - from)))
            piece = nextPiece(window, from, kPieceBytes);
        checkCharacters(std::string_view(window).substr(from, piece.end - from), part);
        readPiece(rows, window.data() + from, piece.end - from, base + from, *prefix, reader, part);
        rows.reset();
        if (piece.last) {
            window.erase(0, piece.end);
            break;
        }
        window.erase(0, piece.end);
        base += piece.end;
        from = 0;
    }
    in.rest(window);
    checkCharacters(window, part);
    rest += window;
    window = std::string();
    readRest(rest, reader, ctx, source);
    return true;
}

void finishCells(SheetSource& source) {
    auto& cells = source.inlineCells;
    if (!std::is_sorted(cells.begin(), cells.end())) std::sort(cells.begin(), cells.end());
    cells.shrink_to_fit();
}
}  // namespace

void readWorksheet(PartStream& in, const SheetContext& ctx, Worksheet& sheet, SheetSource& source) {
    std::string head;
    in.more(head, kInflateBytes);
    if (!ctx.wholeDocument && isUtf8(head)) {
        SheetReader reader(ctx, sheet, source);
        if (readStreamed(in, head, reader, ctx, source)) {
            finishCells(source);
            return;
        }
    }
    // Another encoding, or markup the walk cannot follow: the whole part, as it is read
    // from memory.
    in.rest(head);
    readWorksheet(head, ctx, sheet, source);
}

void readWorksheet(std::string& bytes, const SheetContext& ctx, Worksheet& sheet,
                   SheetSource& source) {
    SheetReader reader(ctx, sheet, source);
    if (ctx.wholeDocument || !isUtf8(bytes) || !readInPieces(bytes, reader, ctx, source))
        readWhole(bytes, reader, ctx, source);
    finishCells(source);
}

}  // namespace engine::xlsx
