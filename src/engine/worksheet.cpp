// Worksheet operations: values typed as the spreadsheet reads them, formulas computed
// on write and again when a cell they read changes, merges, geometry, shapes.
#include "engine/worksheet.h"

#include <algorithm>
#include <cmath>

#include "core/date_text.h"
#include "core/excerpt.h"
#include "engine/formula.h"
#include "engine/geometry.h"
#include "engine/number_format.h"

namespace engine {

namespace {
// Row in the upper 32 bits, column in the lower: row 2, column 3 gives 0x200000003. recompute()
// takes the two apart again in the same way, so both must change together.
std::uint64_t key(int row, int col) {
    return static_cast<std::uint64_t>(row) << 32 | static_cast<std::uint32_t>(col);
}

// A plain decimal as typed: [-+]digits[.digits] or [-+].digits, with an optional exponent.
bool parseDecimal(std::string_view s, double& out) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and
    // "+" do not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        std::size_t exp = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
        // An exponent mark needs digits after it: "1e" and "1e+" are not numbers.
        if (exp == 0) return false;
    }
    // The whole text must be used up, so "1,000", "12 " and "3kg" are not numbers here.
    if (i != s.size()) return false;
    out = std::strtod(std::string(s).c_str(), nullptr);
    // A value too large for a double, such as 1e999, becomes infinite and is refused, so no
    // infinity is stored from typed text.
    return std::isfinite(out);
}

constexpr int kMaxRecalcDepth = 64;
}  // namespace

Worksheet::Worksheet(std::string name, std::shared_ptr<StyleBook> styles)
    : name_(std::move(name)), styles_(std::move(styles)) {
    // The default column width and row height follow the font of style 0, so that style must be in
    // place before the sheet is made.
    const CellStyle& normal = styles_->at(0);
    metrics_ = geometry::metricsOfFont(styles_->fontNames().at(normal.fontName), normal.fontSize);
}

void Worksheet::setMetrics(const geometry::SheetMetrics& m) {
    metrics_ = m;
    changed(ChangeKind::Layout, {1, 1, 1, 1});
}

Cell& Worksheet::at(int row, int col) {
    // Asking for a cell creates it, along with the blank cells before it in the row. The reference
    // holds only until the row grows again; for reading, find() adds nothing.
    sizeRow(row, col);
    return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

void Worksheet::sizeRow(int row, int cols) {
    if (static_cast<int>(rows_.size()) < row) rows_.resize(static_cast<std::size_t>(row));
    auto& cells = rows_[static_cast<std::size_t>(row - 1)];
    if (static_cast<int>(cells.size()) >= cols) return;
    // Room is taken in whole steps of kRowRoom, or double the old capacity if that is more, so
    // filling a row from left to right does not move its cells at each write. Only the capacity is
    // rounded up; the size is exactly what was asked for, since lastColumnInRow() reports it.
    const auto want = static_cast<std::size_t>(cols);
    if (cells.capacity() < want)
        cells.reserve(std::max((want / kRowRoom + 1) * kRowRoom, 2 * cells.capacity()));
    cells.resize(want);
}

void Worksheet::reserveRow(int row, int lastCol) {
    // For a caller that knows the row's last column: it asks for that much room at once, without
    // the spare room sizeRow() adds. A row already long enough is left alone.
    if (static_cast<int>(rows_.size()) < row) rows_.resize(static_cast<std::size_t>(row));
    auto& cells = rows_[static_cast<std::size_t>(row - 1)];
    if (static_cast<int>(cells.size()) < lastCol) {
        cells.reserve(static_cast<std::size_t>(lastCol));
        cells.resize(static_cast<std::size_t>(lastCol));
    }
}

const Cell* Worksheet::find(int row, int col) const {
    // Rows and columns are stored only as far as something asked for them. Null therefore means a
    // cell never made, which the readers below treat as empty with style 0.
    if (row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row - 1)];
    if (col < 1 || col > static_cast<int>(cells.size())) return nullptr;
    return &cells[static_cast<std::size_t>(col - 1)];
}

int Worksheet::lastColumnInRow(int row) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) return 0;
    // This is how far the row is stored, not where its last value is: cleared or merely formatted
    // cells count too.
    return static_cast<int>(rows_[static_cast<std::size_t>(row - 1)].size());
}

void Worksheet::checkSize(const CellRect& r) const {
    if (r.cellCount() > kMaxCellsPerOperation)
        throw Error("範囲 " + rectName(r) + " は大きすぎます (a range of more than " +
                    std::to_string(kMaxCellsPerOperation) + " cells cannot be set cell by cell)");
}

const CellStyle& Worksheet::styleAt(int row, int col) const {
    const Cell* c = find(row, col);
    return styles_->at(c ? c->style : 0);
}

Cell Worksheet::cellAt(int row, int col) const {
    const Cell* c = find(row, col);
    return c ? *c : Cell{};
}

void Worksheet::restoreCell(int row, int col, const Cell& cell) {
    Cell& c = at(row, col);
    // Takes the whole cell with its style, unlike storeValue(), because undo must bring the format
    // back as well.
    c = cell;
    // The formula is computed afresh rather than trusting the saved result, since the cells it
    // reads may have changed meanwhile. This also enters it again among their dependents.
    if (c.hasFormula) evaluate(row, col, c);
    recompute(row, col, 0);
    changed(ChangeKind::Cells, cellRect(row, col));
}

void Worksheet::storeValue(int row, int col, Cell&& value) {
    Cell& c = at(row, col);
    // The cell's format outlives its value: the style of the incoming cell is ignored. No notice
    // is sent for this cell, so callers send one for their whole range; recompute() reports the
    // dependents itself.
    const std::uint32_t style = c.style;
    c = std::move(value);
    c.style = style;
    if (c.hasFormula) evaluate(row, col, c);
    recompute(row, col, 0);
}

void Worksheet::evaluate(int row, int col, Cell& c) {
    // Cells are read through value(), so in a 1904 workbook a formula sees date cells with the
    // offset already added.
    const auto result =
        evaluateFormula(c.formula.str(), [this](int r, int k) { return value(r, k); });
    if (!result) return;  // kept with whatever result it had
    c.kind = result->kind;
    c.number = result->number;
    c.text = result->text;
    // dependents_ leads from a cell to the formulas that read it: with =A1+B1 in C1, the lists of
    // A1 and B1 both name C1. The search keeps a formula from being listed twice. Links left by an
    // earlier formula are not removed here.
    const std::uint64_t self = key(row, col);
    for (const auto& ref : result->references) {
        auto& list = dependents_[key(ref.row, ref.col)];
        if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
    }
}

void Worksheet::recompute(int row, int col, int depth) {
    if (depth > kMaxRecalcDepth) return;  // a circular reference keeps its last result
    auto it = dependents_.find(key(row, col));
    if (it == dependents_.end()) return;
    // A copy, because evaluate() may add entries to dependents_, even to this very list, while the
    // loop runs.
    const std::vector<std::uint64_t> targets = it->second;
    for (std::uint64_t t : targets) {
        const int r = static_cast<int>(t >> 32);
        const int k = static_cast<int>(t & 0xffffffffu);
        Cell& c = at(r, k);
        // The list may still name a cell whose formula has since been replaced by a plain value,
        // which must not be touched.
        if (!c.hasFormula) continue;
        evaluate(r, k, c);
        changed(ChangeKind::Cells, cellRect(r, k));
        // Depth first: with B1 reading A1 and C1 reading B1, a change in A1 computes B1 at depth 0
        // and C1 at depth 1. A formula reached along two paths is computed once for each.
        recompute(r, k, depth + 1);
    }
}

namespace {
void checkCellText(std::string_view text) {
    // A text never has more characters than bytes, so one within the limit in bytes passes without
    // being counted.
    if (text.size() > kMaxCellChars && core::utf8Length(text) > kMaxCellChars)
        throw Error("セルに入る文字は " + std::to_string(kMaxCellChars) +
                    " 文字までです (a cell holds at most 32767 characters)");
}
}  // namespace

void Worksheet::setText(const CellRect& r, std::string_view text) {
    Cell c;
    if (text.empty()) {
        clearContents(r);
        return;
    }
    checkCellText(text);
    double number = 0;
    // The order of these tests decides what a text means: formula, forced text, number, date, then
    // plain text. A lone "=" is too short to be a formula.
    if (text.size() > 1 && text[0] == '=') {
        c.hasFormula = true;
        c.formula = std::string(text.substr(1));
    } else if (text[0] == '\'') {
        c.kind = ValueKind::Text;
        // The apostrophe only forces text and is not stored: '007 becomes the text 007, where 007
        // alone would become the number 7.
        c.text = std::string(text.substr(1));
    } else if (parseDecimal(text, number)) {
        setNumber(r, number);
        return;
    } else if (auto d = core::tryParseDateText(text)) {
        setDate(r, static_cast<double>(core::sheetSerial(*d)));
        return;
    } else {
        c.kind = ValueKind::Text;
        c.text = std::string(text);
    }
    // Each cell gets its own copy. A formula goes in unchanged everywhere, so =A1 written to B1:B2
    // reads A1 in both cells.
    forEachCell(r, [&](int row, int col, Cell&) { storeValue(row, col, Cell(c)); });
    changed(ChangeKind::Cells, r);
}

void Worksheet::setLiteralText(const CellRect& r, std::string_view text) {
    if (text.empty()) {
        clearContents(r);
        return;
    }
    checkCellText(text);
    // Nothing is interpreted here, so "=1+1", "12" and a leading apostrophe all stay as given.
    Cell c;
    c.kind = ValueKind::Text;
    c.text = std::string(text);
    forEachCell(r, [&](int row, int col, Cell&) { storeValue(row, col, Cell(c)); });
    changed(ChangeKind::Cells, r);
}

void Worksheet::setNumber(const CellRect& r, double v) {
    forEachCell(r, [&](int row, int col, Cell&) {
        Cell c;
        c.kind = ValueKind::Number;
        c.number = v;
        storeValue(row, col, std::move(c));
    });
    changed(ChangeKind::Cells, r);
}

void Worksheet::setDate(const CellRect& r, double serial) {
    // The serial comes in counted from 1900 and is stored in the workbook's own date system;
    // value() adds the offset back when the cell has a date format.
    setNumber(r, date1904_ ? serial - kDate1904Offset : serial);
    // A date written into a General cell takes the short date format, as typed dates do.
    const std::uint16_t shortDate = styles_->numberFormatId(std::string(kShortDateFormat));
    applyStyleQuietly(r, [&](CellStyle& s) {
        if (s.numberFormat == 0) s.numberFormat = shortDate;
    });
    // The notice from setNumber() went out before the format was set, so listeners are told again
    // now that the cells show as dates.
    changed(ChangeKind::Cells, r);
}

void Worksheet::setBoolean(const CellRect& r, bool v) {
    forEachCell(r, [&](int row, int col, Cell&) {
        Cell c;
        c.kind = ValueKind::Boolean;
        c.number = v ? 1 : 0;
        storeValue(row, col, std::move(c));
    });
    changed(ChangeKind::Cells, r);
}

void Worksheet::clearContents(const CellRect& r) {
    // Contents only: storeValue() keeps each cell's style, and formulas that read these cells are
    // computed again.
    forEachCell(r, [&](int row, int col, Cell&) { storeValue(row, col, Cell{}); });
    changed(ChangeKind::Cells, r);
}

CellValue Worksheet::value(int row, int col) const {
    const Cell* c = find(row, col);
    if (!c) return {};
    CellValue v{c->kind, c->number, c->text.str(), false};
    // Whether a number is a date depends on the cell's format alone, so changing the format
    // changes what is returned here without touching the stored number.
    if (c->kind == ValueKind::Number)
        v.isDate = styles_->isDateFormat(styles_->at(c->style).numberFormat);
    if (v.isDate && date1904_) v.number += kDate1904Offset;
    return v;
}

namespace {
std::uint64_t richKey(int row, int col) {
    // Packed more tightly than key(), with the column in the low 16 bits: row 2, column 3 gives
    // 131075. The two kinds of key must not be mixed, and columns must stay below 65536.
    return static_cast<std::uint64_t>(row) << 16 | static_cast<std::uint32_t>(col);
}
}  // namespace

const RichText* Worksheet::richText(int row, int col) const {
    if (richText_.empty()) return nullptr;
    const Cell* c = find(row, col);
    // The runs may outlast the text they belong to, so the cell is asked first whether it still
    // holds the text as kept.
    if (!c || !c->kept || c->kind != ValueKind::Text || c->hasFormula) return nullptr;
    const auto it = richText_.find(richKey(row, col));
    return it == richText_.end() ? nullptr : it->second.get();
}

void Worksheet::loadRichText(int row, int col, std::shared_ptr<const RichText> runs) {
    if (runs && !runs->empty()) richText_[richKey(row, col)] = std::move(runs);
}

std::string Worksheet::formula(int row, int col) const {
    const Cell* c = find(row, col);
    return c && c->hasFormula ? "=" + c->formula.str() : std::string();
}

std::string Worksheet::displayText(int row, int col) const { return displayValue(row, col).text; }

FormattedValue Worksheet::displayValue(int row, int col) const {
    const Cell* c = find(row, col);
    FormattedValue out;
    if (!c) return out;
    const auto code = [&] { return styles_->numberFormat(styles_->at(c->style).numberFormat); };
    switch (c->kind) {
        case ValueKind::Empty: break;
        case ValueKind::Text: {
            const std::string_view f = code();
            if (f.empty() || f == "General" || f == "@") {
                out.text = c->text.str();
                break;
            }
            return formatTextValue(c->text.str(), f);
        }
        case ValueKind::Boolean: out.text = c->number != 0 ? "TRUE" : "FALSE"; break;
        case ValueKind::Number: {
            const std::uint16_t format = styles_->at(c->style).numberFormat;
            // A plain number is never shifted; only a date format makes a 1904 serial need the
            // offset.
            const bool shifted = date1904_ && styles_->isDateFormat(format);
            return formatValue(shifted ? c->number + kDate1904Offset : c->number,
                               styles_->numberFormat(format));
        }
    }
    return out;
}

void Worksheet::merge(const CellRect& r) {
    if (r.isSingleCell()) return;
    checkSize(r);
    CellRect area = r;
    // Take in every merge the new one touches, until none is left overlapping.
    for (bool grown = true; grown;) {
        // Growing the area can reach a merge already passed over, so the search repeats until a
        // round takes in nothing. Merging A1:B2 with B2:C3 present gives A1:C3, which then also
        // takes in C3:D4.
        grown = false;
        for (auto it = merges_.begin(); it != merges_.end();) {
            if (it->intersects(area)) {
                area = boundingRect(area, *it);
                it = merges_.erase(it);
                grown = true;
            } else {
                ++it;
            }
        }
    }
    // Only the top left cell keeps its contents; the others are emptied but keep their formats.
    // find() is used so that cells never made are not created.
    for (int row = area.top; row <= area.bottom; ++row)
        for (int col = area.left; col <= area.right; ++col)
            if ((row != area.top || col != area.left) && find(row, col) &&
                !find(row, col)->isBlank())
                storeValue(row, col, Cell{});
    merges_.push_back(area);
    changed(ChangeKind::Layout, area);
}

void Worksheet::unmerge(const CellRect& r) {
    // A merge that only partly overlaps the range is still undone whole.
    std::erase_if(merges_, [&](const CellRect& m) { return m.intersects(r); });
    changed(ChangeKind::Layout, r);
}

bool Worksheet::isMerged(const CellRect& r) const {
    return std::any_of(merges_.begin(), merges_.end(),
                       [&](const CellRect& m) { return m.intersects(r); });
}

void Worksheet::setColumnWidth(int firstCol, int lastCol, double characters) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(characters >= 0 && characters <= 255))
        throw Error("列幅は 0 から 255 までです (column width must be 0..255)");
    // An entry of 0 means no width was set, so columns skipped over by the resize keep the
    // default. A true width of zero is therefore stored as -1.
    if (static_cast<int>(columnPx_.size()) < lastCol)
        columnPx_.resize(static_cast<std::size_t>(lastCol), 0);
    const int px = geometry::columnPixels(characters, metrics_.digitPx);
    for (int c = firstCol; c <= lastCol; ++c)
        columnPx_[static_cast<std::size_t>(c - 1)] = px == 0 ? -1 : px;  // -1: hidden
    changed(ChangeKind::Layout, {1, firstCol, 1, lastCol});
}

void Worksheet::loadColumnPixels(int firstCol, int lastCol, int px) {
    // The same storage as setColumnWidth(), but in pixels as read, and without a range check or a
    // notice.
    if (static_cast<int>(columnPx_.size()) < lastCol)
        columnPx_.resize(static_cast<std::size_t>(lastCol), 0);
    for (int c = firstCol; c <= lastCol; ++c)
        columnPx_[static_cast<std::size_t>(c - 1)] = px == 0 ? -1 : px;
}

void Worksheet::setRowHidden(int row, bool hidden) {
    // insert() and erase() report whether the set changed, so repeating a state sends no notice.
    // The row's height is kept apart and returns when it is shown again.
    if (hidden ? hiddenRows_.insert(row).second : hiddenRows_.erase(row) != 0)
        changed(ChangeKind::Layout, {row, 1, row, 1});
}

void Worksheet::setColumnHidden(int col, bool hidden) {
    if (hidden ? hiddenColumns_.insert(col).second : hiddenColumns_.erase(col) != 0)
        changed(ChangeKind::Layout, {1, col, 1, col});
}

int Worksheet::columnPixels(int col) const {
    if (!hiddenColumns_.empty() && isColumnHidden(col)) return 0;
    if (col < 1 || col > static_cast<int>(columnPx_.size())) return metrics_.defaultColumnPx;
    // An unset 0 becomes the default width, and the -1 of a zero width becomes 0 pixels.
    const int px = columnPx_[static_cast<std::size_t>(col - 1)];
    return px == 0 ? metrics_.defaultColumnPx : std::max(px, 0);
}

bool Worksheet::hasCustomWidth(int col) const {
    return col >= 1 && col <= static_cast<int>(columnPx_.size()) &&
           columnPx_[static_cast<std::size_t>(col - 1)] != 0;
}

void Worksheet::setRowHeight(int firstRow, int lastRow, double points) {
    if (!(points >= 0 && points <= 409.5))
        throw Error("行の高さは 0 から 409.5 までです (row height must be 0..409.5 points)");
    // Unset rows are marked -1, not 0 as with columns, because 0 is a valid height and is stored
    // as it is.
    if (static_cast<int>(rowHeights_.size()) < lastRow)
        rowHeights_.resize(static_cast<std::size_t>(lastRow), -1);
    for (int r = firstRow; r <= lastRow; ++r) rowHeights_[static_cast<std::size_t>(r - 1)] = points;
    changed(ChangeKind::Layout, {firstRow, 1, lastRow, 1});
}

double Worksheet::rowHeight(int row) const {
    if (!hiddenRows_.empty() && isRowHidden(row)) return 0;
    if (row < 1 || row > static_cast<int>(rowHeights_.size())) return metrics_.defaultRowPt;
    const double h = rowHeights_[static_cast<std::size_t>(row - 1)];
    return h < 0 ? metrics_.defaultRowPt : h;
}

bool Worksheet::hasCustomHeight(int row) const {
    return row >= 1 && row <= static_cast<int>(rowHeights_.size()) &&
           rowHeights_[static_cast<std::size_t>(row - 1)] >= 0;
}

double Worksheet::columnLeft(int col) const {
    long long px = 0;
    // Stored columns are added one by one and the rest counted at the default width. With two
    // stored, the left of column 6 is columns 1 and 2 plus three defaults.
    const int custom = std::min(col - 1, static_cast<int>(columnPx_.size()));
    for (int c = 1; c <= custom; ++c) px += columnPixels(c);
    px += static_cast<long long>(std::max(0, col - 1 - custom)) * metrics_.defaultColumnPx;
    // Hidden columns past the stored ones were counted at full width just above, so they are taken
    // off. Those up to `custom` already added 0, hence the start after it.
    for (auto it = hiddenColumns_.upper_bound(custom); it != hiddenColumns_.end() && *it < col;
         ++it)
        px -= metrics_.defaultColumnPx;
    // Summed in whole pixels and converted once, so no rounding builds up over many columns.
    return static_cast<double>(px) * geometry::kPointsPerPixel;
}

double Worksheet::rowTop(int row) const {
    double pt = 0;
    // The same three steps as columnLeft(), in points.
    const int custom = std::min(row - 1, static_cast<int>(rowHeights_.size()));
    for (int r = 1; r <= custom; ++r) pt += rowHeight(r);
    pt += std::max(0, row - 1 - custom) * metrics_.defaultRowPt;
    for (auto it = hiddenRows_.upper_bound(custom); it != hiddenRows_.end() && *it < row; ++it)
        pt -= metrics_.defaultRowPt;
    return pt;
}

const LineShape& Worksheet::addLine(double x1, double y1, double x2, double y2) {
    for (double v : {x1, y1, x2, y2})
        if (!std::isfinite(v) || v < 0)
            throw Error("線の座標が正しくありません (line coordinates must be points >= 0)");
    LineShape s;
    s.id = nextShapeId_++;
    // The number in the name is one behind the id: id 5 is "Straight Connector 4".
    s.name = "Straight Connector " + std::to_string(s.id - 1);
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    shapes_.push_back(s);
    shapeIndex_[s.id] = shapes_.size() - 1;
    changed(ChangeKind::Shapes);
    return shapes_.back();
}

void Worksheet::removeShape(int id) {
    std::erase_if(shapes_, [id](const LineShape& s) { return s.id == id; });
    // Shapes behind the removed one have moved forward, so their stored places are no longer
    // right.
    indexShapes();
    changed(ChangeKind::Shapes);
}

void Worksheet::insertShape(std::size_t index, const LineShape& shape) {
    // An index past the end appends.
    shapes_.insert(shapes_.begin() + static_cast<std::ptrdiff_t>(std::min(index, shapes_.size())),
                   shape);
    nextShapeId_ = std::max(nextShapeId_, shape.id + 1);
    // The size already counts the new shape: with three shapes before and index 3, it is now 4 and
    // the shape is last. No other place has moved then, so one entry is enough.
    if (index >= shapes_.size() - 1)
        shapeIndex_[shape.id] = shapes_.size() - 1;  // a drawing read: one after another
    else
        indexShapes();
    changed(ChangeKind::Shapes);
}

void Worksheet::setShapes(std::vector<LineShape> shapes) {
    shapes_ = std::move(shapes);
    // New shapes must not take an id from the restored list, nor one given out earlier, so the
    // counter only rises.
    for (const auto& s : shapes_) nextShapeId_ = std::max(nextShapeId_, s.id + 1);
    indexShapes();
    changed(ChangeKind::Shapes);
}

// Each id at its place, the newest of an id given twice (a file may) winning, as a search
// from the newest found it.
void Worksheet::indexShapes() {
    shapeIndex_.clear();
    for (std::size_t i = 0; i < shapes_.size(); ++i) shapeIndex_[shapes_[i].id] = i;
}

const LineShape* Worksheet::findShape(int id) const {
    const auto it = shapeIndex_.find(id);
    return it == shapeIndex_.end() ? nullptr : &shapes_[it->second];
}

void Worksheet::updateShape(int id, const std::function<void(LineShape&)>& change) {
    const auto it = shapeIndex_.find(id);
    if (it == shapeIndex_.end())
        throw Error("この図形は削除されています (the shape no longer exists)");
    LineShape& shape = shapes_[it->second];
    // The change works on a copy, so if it throws the shape stays as it was. The id is put back
    // afterwards because shapeIndex_ finds the shape by it.
    LineShape edited = shape;
    change(edited);
    edited.id = id;
    shape = std::move(edited);
    changed(ChangeKind::Shapes);
}

void Worksheet::updatePageSetup(const std::function<void(PageSetup&)>& change) {
    // Edited as a copy for the same reason: a change that throws leaves the page setup whole.
    PageSetup edited = page_;
    change(edited);
    page_ = edited;
    changed(ChangeKind::Page);
}

void Worksheet::setFrozenPanes(FrozenPanes panes) {
    // At most all but one row and column can be frozen, so something is left to scroll; negative
    // counts become 0.
    panes.rows = std::clamp(panes.rows, 0, kMaxRows - 1);
    panes.columns = std::clamp(panes.columns, 0, kMaxColumns - 1);
    if (panes == frozen_) return;
    frozen_ = panes;
    changed(ChangeKind::Layout);
}

}  // namespace engine
