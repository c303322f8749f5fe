// One worksheet of the built-in engine: cells, styles by number, merges, column widths,
// row heights, page set-up, row breaks and line shapes. No Qt, no windows.
#pragma once

#include "engine/visibility.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/xl_constants.h"
#include "engine/cell.h"
#include "engine/cell_ref.h"
#include "engine/error.h"
#include "engine/geometry.h"
#include "engine/number_format.h"
#include "engine/rich_text.h"
#include "engine/style.h"

namespace engine {

namespace xlsx {
struct SheetSource;
}

struct PageSetup {
    // Margins in points; the spreadsheet's defaults for a new sheet.
    double leftMargin = 0.7 * 72, rightMargin = 0.7 * 72;
    double topMargin = 0.75 * 72, bottomMargin = 0.75 * 72;
    double headerMargin = 0.3 * 72, footerMargin = 0.3 * 72;
    bool centerHorizontally = false;
    bool centerVertically = false;
    int zoom = 100;
    bool fitToPage = false;  // scale to fitToPagesWide x fitToPagesTall instead of zoom
    int fitToPagesWide = 1;
    int fitToPagesTall = 1;
    int paperSize = 9;    // 8 A3, 9 A4
    int orientation = 1;  // 1 portrait, 2 landscape
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// Frozen panes: the first `rows` rows and `columns` columns stay in sight while the rest
// of the sheet scrolls; {0, 0} when nothing is frozen.
struct FrozenPanes {
    int rows = 0, columns = 0;
    bool any() const { return rows > 0 || columns > 0; }
    friend bool operator==(const FrozenPanes&, const FrozenPanes&) = default;
};

// How the sheet prints beyond its page set-up, as its file says (the file keeps it as read).
struct PrintSettings {
    std::string header, footer;            // in the format's codes (&L, &C, &R, &P...)
    std::string firstHeader, firstFooter;  // the first page's, when `differentFirst`
    bool differentFirst = false;
    std::optional<CellRect> area;  // the print area
    // Rows and columns printed again on every page (first, last).
    std::optional<std::pair<int, int>> titleRows, titleColumns;
    std::set<int> columnBreaks;  // a manual break before each of these columns
    bool gridLines = false;
    bool headings = false;  // row numbers and column letters around each page
    int firstPageNumber = 1;
    bool acrossThenDown = false;  // the page order; down, then across, when false
};

// A conditional format as the file gives it, of the kinds the common rule types make; the
// file keeps it as read (a kind not listed is kept and not shown).
struct ConditionalRule {
    enum class Kind : std::uint8_t { CellIs, Top, Duplicate, Unique, ColourScale, DataBar, Other };
    Kind kind = Kind::Other;
    std::string op;                   // CellIs: greaterThan, between, equal...
    std::vector<std::string> values;  // CellIs: its constant operands ("5", "\"済\"")
    int differential = -1;            // the look it applies (StyleBook::differential)
    int priority = 0;
    bool stopIfTrue = false;
    int rank = 10;  // Top: how many (or what percent)
    bool percent = false, bottom = false;
    // ColourScale: 2 or 3 stops; DataBar: its minimum and maximum, the bar's colour in
    // the first. A stop's type: min, max, num, percent, percentile.
    struct Stop {
        std::string type;
        double value = 0;
        std::uint32_t rgb = 0;
    };
    std::vector<Stop> stops;
};
struct ConditionalFormat {
    std::vector<CellRect> ranges;
    std::vector<ConditionalRule> rules;
};

struct LineShape {
    int id = 0;  // unique within the sheet, from 2 as the spreadsheet numbers them
    std::string name;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;    // points from the sheet's top-left corner
    std::uint32_t rgb = 0x000000;             // 0xRRGGBB
    double weight = 0.75;                     // points
    int beginArrowhead = xl::kArrowheadNone;  // 1..6: none, triangle, open, stealth, diamond, oval
    int endArrowhead = xl::kArrowheadNone;
    int origin = 0;  // 1 + its anchor in the drawing it was read from (0: drawn here)
    friend bool operator==(const LineShape&, const LineShape&) = default;
};

// A drawing object the sheet shows and prints but does not edit: the file keeps it as read.
struct DrawnObject {
    enum class Kind : std::uint8_t { Picture, Shape, Chart, Other };
    Kind kind = Kind::Other;
    double left = 0, top = 0, width = 0, height = 0;  // points from the sheet's top-left corner
    std::shared_ptr<const std::string> picture;       // the image file (Picture), as stored
    std::string text;                                 // a shape's text, a chart's title
    std::optional<std::uint32_t> fill, line;          // 0xRRGGBB: a shape's solid fill and line
};

// A picture of a header or footer section (&G), as the sheet's header drawing holds it.
struct HeaderPicture {
    std::shared_ptr<const std::string> image;  // the image file, as stored
    double width = 0, height = 0;              // points
};

// What changed on a sheet, for whoever shows it.
enum class ChangeKind { Cells, Layout, Page, Shapes, Sheets, ActiveSheet, CustomXml };

class Worksheet;
class ChangeSink {
public:
    virtual ~ChangeSink() = default;
    virtual void sheetChanged(const Worksheet& sheet, ChangeKind kind, const CellRect& area) = 0;
};

// Days from the 1900 date system's serial of a day to the 1904 system's.
inline constexpr double kDate1904Offset = 1462;

// Largest range that cell-by-cell operations accept; whole columns or rows are refused
// rather than filled with a million cells.
inline constexpr long long kMaxCellsPerOperation = xl::kMaxCellsPerCall;

class Worksheet {
public:
    Worksheet(std::string name, std::shared_ptr<StyleBook> styles);

    const std::string& name() const { return name_; }
    // The workbook listens here; every operation that changes the sheet reports it, so
    // that windows repaint and the workbook knows it is modified.
    void setChangeSink(ChangeSink* sink) { sink_ = sink; }
    void setNameUnchecked(std::string name) { name_ = std::move(name); }
    // Counts every change; a writer compares it with the count when the sheet was read.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t cellRevision() const { return cellRevision_; }  // changes of values and formats
    // What the file this sheet was read from holds beyond the model (null for a new sheet).
    const std::shared_ptr<const xlsx::SheetSource>& source() const { return source_; }
    void setSource(std::shared_ptr<const xlsx::SheetSource> source) { source_ = std::move(source); }

    // A workbook in the 1904 date system stores dates 1462 days lower; values and dates
    // go in and out as the 1900 system's serials all the same.
    void setDate1904(bool on) { date1904_ = on; }
    bool date1904() const { return date1904_; }

    // Values. Text is taken as typed: "=..." a formula, a number or date text becomes a
    // number or date, "'..." stays text, "" empties the cell.
    void setText(const CellRect& r, std::string_view text);
    // Text stored as it stands: never read as a formula, a number or a date (a label).
    void setLiteralText(const CellRect& r, std::string_view text);
    void setNumber(const CellRect& r, double v);
    void setDate(const CellRect& r, double serial);
    void setBoolean(const CellRect& r, bool v);
    void clearContents(const CellRect& r);
    CellValue value(int row, int col) const;
    // The runs of a cell's rich text as read; null once the cell holds another value.
    const RichText* richText(int row, int col) const;
    std::string formula(int row, int col) const;  // with '=', or "" for none
    std::string displayText(int row, int col) const;
    // The same with what the cell's number format adds: a colour, a fill.
    FormattedValue displayValue(int row, int col) const;

    // Formats, applied to every cell of the range.
    template <class Fn>
    void applyStyle(const CellRect& r, Fn&& change);
    const CellStyle& styleAt(int row, int col) const;
    StyleBook& styles() { return *styles_; }
    const StyleBook& styles() const { return *styles_; }

    // Merges: merging takes in any merge it overlaps; the top-left value stays.
    void merge(const CellRect& r);
    void unmerge(const CellRect& r);
    const std::vector<CellRect>& merges() const { return merges_; }
    bool isMerged(const CellRect& r) const;

    // The default font's digit width, the default column width and row height: from the
    // workbook's default font, or as the sheet's file gives them.
    const geometry::SheetMetrics& metrics() const { return metrics_; }
    void setMetrics(const geometry::SheetMetrics& m);

    // Column widths in pixels (0 = default) and row heights in points (< 0 = default).
    void setColumnWidth(int firstCol, int lastCol, double characters);
    int columnPixels(int col) const;
    // The width as set, hidden or not: 0 default, -1 set to zero, else pixels.
    int setColumnPixels(int col) const {
        return col >= 1 && col <= static_cast<int>(columnPx_.size())
                   ? columnPx_[static_cast<std::size_t>(col - 1)]
                   : 0;
    }
    bool hasCustomWidth(int col) const;
    void setRowHeight(int firstRow, int lastRow, double points);
    double rowHeight(int row) const;  // 0 for a hidden row
    // The height as set, hidden or not; < 0 for the default.
    double setRowHeightPoints(int row) const {
        return row >= 1 && row <= static_cast<int>(rowHeights_.size())
                   ? rowHeights_[static_cast<std::size_t>(row - 1)]
                   : -1;
    }
    bool hasCustomHeight(int row) const;
    // Hidden rows and columns keep their size for when they are shown again.
    void setRowHidden(int row, bool hidden);
    bool isRowHidden(int row) const { return hiddenRows_.count(row) != 0; }
    const std::set<int>& hiddenRows() const { return hiddenRows_; }
    void setColumnHidden(int col, bool hidden);
    bool isColumnHidden(int col) const { return hiddenColumns_.count(col) != 0; }
    const std::set<int>& hiddenColumns() const { return hiddenColumns_; }
    double columnLeft(int col) const;  // points from the left of column A
    double rowTop(int row) const;      // points from the top of row 1

    const PageSetup& pageSetup() const { return page_; }
    // `change` edits a copy; the copy is kept only when it returns normally.
    void updatePageSetup(const std::function<void(PageSetup&)>& change);

    const FrozenPanes& frozenPanes() const { return frozen_; }
    // Counts outside the sheet are clamped to it (a negative one to 0).
    void setFrozenPanes(FrozenPanes panes);

    // A break above `row` (the first row of the new page).
    void addRowBreak(int row) {
        rowBreaks_.insert(row);
        changed(ChangeKind::Page);
    }
    const std::set<int>& rowBreaks() const { return rowBreaks_; }

    const LineShape& addLine(double x1, double y1, double x2, double y2);
    const LineShape* findShape(int id) const;
    // `change` edits a copy of the shape; throws Error when the shape no longer exists.
    void updateShape(int id, const std::function<void(LineShape&)>& change);
    // Taking a shape out and putting it back (an undone delete keeps its place and id).
    void removeShape(int id);
    void insertShape(std::size_t index, const LineShape& shape);
    // All the shapes at once, as they were (undo); ids stay as given.
    void setShapes(std::vector<LineShape> shapes);
    const std::vector<LineShape>& shapes() const { return shapes_; }
    // New shapes are numbered from `next` on (a drawing read holds other objects' ids too).
    void reserveShapeIds(int next) { nextShapeId_ = std::max(nextShapeId_, next); }
    void loadPrintSettings(PrintSettings settings) { print_ = std::move(settings); }
    void loadConditionalFormats(std::vector<ConditionalFormat> formats) {
        conditional_ = std::move(formats);
    }
    const std::vector<ConditionalFormat>& conditionalFormats() const { return conditional_; }
    const PrintSettings& printSettings() const { return print_; }
    // Pictures, text boxes, other shapes and charts, in the drawing's order (under lines).
    void loadDrawnObjects(std::vector<DrawnObject> objects) { drawn_ = std::move(objects); }
    const std::vector<DrawnObject>& drawnObjects() const { return drawn_; }
    // Header and footer pictures by their place: LH, CH, RH (the header's left, centre and
    // right), LF, CF, RF (the footer's); with FIRST or EVEN after it for those pages.
    void loadHeaderPicture(std::string place, HeaderPicture picture) {
        headerPictures_[std::move(place)] = std::move(picture);
    }
    const HeaderPicture* headerPicture(const std::string& place) const {
        const auto it = headerPictures_.find(place);
        return it == headerPictures_.end() ? nullptr : &it->second;
    }

    // Used area: rows and columns that hold a value or a non-default style.
    int lastRow() const { return static_cast<int>(rows_.size()); }
    int lastColumnInRow(int row) const;
    const Cell* find(int row, int col) const;
    // A whole cell, value and style, as it was (undo puts cells back this way).
    Cell cellAt(int row, int col) const;
    void restoreCell(int row, int col, const Cell& cell);
    int customWidthColumns() const { return static_cast<int>(columnPx_.size()); }
    // A reader's way in: a cell, a merge and a column width in pixels as the file holds
    // them, without the checks and computing of typed values.
    void loadCell(int row, int col, Cell cell) { at(row, col) = std::move(cell); }
    // Room for a row's cells up to `lastCol`, made once before they are loaded: exactly,
    // since a file's row is whole (a million cells would otherwise take half as much again).
    void reserveRow(int row, int lastCol);
    void loadMerge(const CellRect& r) { merges_.push_back(r); }
    void loadRichText(int row, int col, std::shared_ptr<const RichText> runs);
    void loadColumnPixels(int firstCol, int lastCol, int px);
    int customHeightRows() const { return static_cast<int>(rowHeights_.size()); }

private:
    void changed(ChangeKind kind, const CellRect& area = {1, 1, 1, 1}) {
        ++revision_;
        if (kind == ChangeKind::Cells) ++cellRevision_;
        if (sink_) sink_->sheetChanged(*this, kind, area);
    }
    Cell& at(int row, int col);
    // Makes the row hold at least `cols` cells, in one allocation for a whole range rather
    // than growing cell by cell. A new row gets a little room beyond the range (a sheet
    // written to a range's edge is often written one column further: the chart's frame);
    // a row that outgrows its room doubles it, so that one filled cell by cell is copied
    // only a few times.
    void sizeRow(int row, int cols);
    static constexpr std::size_t kRowRoom = 8;
    void checkSize(const CellRect& r) const;
    void indexShapes();
    template <class Fn>
    void forEachCell(const CellRect& r, Fn&& fn);
    template <class Fn>
    void applyStyleQuietly(const CellRect& r, Fn&& change);
    void storeValue(int row, int col, Cell&& c);
    void recompute(int row, int col, int depth);
    void evaluate(int row, int col, Cell& c);

    std::string name_;
    ChangeSink* sink_ = nullptr;
    std::uint64_t revision_ = 0;
    bool date1904_ = false;
    std::uint64_t cellRevision_ = 0;
    std::shared_ptr<const xlsx::SheetSource> source_;
    std::set<int> hiddenRows_;
    std::set<int> hiddenColumns_;
    std::shared_ptr<StyleBook> styles_;
    std::vector<std::vector<Cell>> rows_;
    std::vector<CellRect> merges_;
    // By cell (row << 16 | column); shown only while the cell keeps its value as read (an
    // undone edit brings the value, and with it the runs, back).
    std::unordered_map<std::uint64_t, std::shared_ptr<const RichText>> richText_;
    std::vector<int> columnPx_;       // index col-1; 0 = default width
    std::vector<double> rowHeights_;  // index row-1; < 0 = default height
    geometry::SheetMetrics metrics_;
    std::vector<DrawnObject> drawn_;
    std::map<std::string, HeaderPicture> headerPictures_;
    PrintSettings print_;
    std::vector<ConditionalFormat> conditional_;
    PageSetup page_;
    FrozenPanes frozen_;
    std::set<int> rowBreaks_;
    std::vector<LineShape> shapes_;
    std::unordered_map<int, std::size_t> shapeIndex_;  // id -> place in shapes_
    int nextShapeId_ = 2;
    // Cells whose formulas read a cell: key of the cell read -> keys of the formula cells.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> dependents_;
};

template <class Fn>
void Worksheet::forEachCell(const CellRect& r, Fn&& fn) {
    checkSize(r);
    for (int row = r.top; row <= r.bottom; ++row) {
        sizeRow(row, r.right);
        // Sized for the whole range once: each cell is then reached without a check of its
        // own (looked up again each time: fn may store values that grow other rows).
        for (int col = r.left; col <= r.right; ++col)
            fn(row, col,
               rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]);
    }
}

template <class Fn>
void Worksheet::applyStyle(const CellRect& r, Fn&& change) {
    applyStyleQuietly(r, change);
    changed(ChangeKind::Cells, r);
}

template <class Fn>
void Worksheet::applyStyleQuietly(const CellRect& r, Fn&& change) {
    // Cells of a range mostly share a few styles: change each distinct one once. The first
    // few are kept in place (a chart changes one cell at a time thousands of times).
    using Change = std::pair<std::uint32_t, std::uint32_t>;
    std::array<Change, 8> first;
    std::size_t inFirst = 0;
    std::vector<Change> more;
    // The new style of `from`.
    const auto transition = [&](std::uint32_t from) {
        for (std::size_t i = 0; i < inFirst; ++i)
            if (first[i].first == from) return first[i].second;
        for (const auto& [f, to] : more)
            if (f == from) return to;
        CellStyle s = styles_->at(from);
        change(s);
        const std::uint32_t to = styles_->intern(s);
        if (inFirst < first.size())
            first[inFirst++] = {from, to};
        else
            more.emplace_back(from, to);
        return to;
    };
    // A style change stores no value, so no row grows under it: each row's cells are
    // reached through one pointer. A cell mostly has the style of the one before it, whose
    // change is then at hand (a chart's rules go over fifty thousand cells, most of them
    // already ruled).
    checkSize(r);
    std::uint32_t lastFrom = UINT32_MAX;  // no style has that index: none met yet
    std::uint32_t lastTo = 0;
    for (int row = r.top; row <= r.bottom; ++row) {
        sizeRow(row, r.right);
        Cell* c = rows_[static_cast<std::size_t>(row - 1)].data() + (r.left - 1);
        Cell* const end = c + (r.right - r.left + 1);
        for (; c != end; ++c) {
            if (c->style != lastFrom) {
                lastFrom = c->style;
                lastTo = transition(lastFrom);
            }
            if (lastTo != lastFrom) c->style = lastTo;
        }
    }
}

}  // namespace engine
