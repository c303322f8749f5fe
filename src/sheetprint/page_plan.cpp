// The printed area and its pages.
#include "sheetprint/page_plan.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "sheetprint/headings.h"
#include "sheetprint/sheet_painter.h"

namespace sheetprint {

std::vector<engine::CellRect> printedThings(const engine::Worksheet& s) {
    std::vector<engine::CellRect> things;
    const SheetGeometry g(s, 1, 1);
    for (int r = 1; r <= s.lastRow(); ++r)
        for (int c = 1; c <= s.lastColumnInRow(r); ++c) {
            const engine::Cell* cell = s.find(r, c);
            const engine::CellStyle& st = s.styles().at(cell->style);
            const bool visible =
                !cell->isBlank() || fillColour(s.styles(), st) ||
                std::any_of(st.borders.begin(), st.borders.end(),
                            [](const auto& b) { return b.style() != engine::BorderStyle::None; });
            if (!visible) continue;
            // Text runs on over empty neighbours, and is printed there.
            const QRect room = cell->kind == engine::ValueKind::Text
                                   ? textRoom(s, g, r, c, engine::kMaxColumns)
                                   : QRect();
            things.push_back(room.isNull() ? engine::cellRect(r, c)
                                           : engine::CellRect{r, g.columnAt(room.left()), r,
                                                              g.columnAt(room.right())});
        }
    for (const auto& m : s.merges()) things.push_back(m);
    // A line, picture, shape or chart covers the cells its corners fall in, and those
    // between (in the sheet's pixels, as they are painted).
    const auto cellsUnder = [&g](double left, double top, double right, double bottom) {
        const QPointF a = shapePoint(left, top), b = shapePoint(right, bottom);
        return engine::CellRect{g.rowAt(a.y()), g.columnAt(a.x()), g.rowAt(b.y()),
                                g.columnAt(b.x())};
    };
    for (const auto& shape : s.shapes())
        things.push_back(cellsUnder(std::min(shape.x1, shape.x2), std::min(shape.y1, shape.y2),
                                    std::max(shape.x1, shape.x2), std::max(shape.y1, shape.y2)));
    for (const auto& o : s.drawnObjects())
        things.push_back(cellsUnder(o.left, o.top, o.left + o.width, o.top + o.height));
    return things;
}

namespace {
// From A1, as the spreadsheets print: leading empty rows and columns hold their place on
// the first page, and the pages they alone would fill are left out.
engine::CellRect around(const std::vector<engine::CellRect>& things) {
    engine::CellRect area = engine::cellRect(1, 1);
    for (const auto& t : things) area = engine::boundingRect(area, t);
    return area;
}
}  // namespace

engine::CellRect usedArea(const engine::Worksheet& s) { return around(printedThings(s)); }

TooManyPages::TooManyPages(long long count, std::size_t most)
    : std::runtime_error("印刷すると " + std::to_string(count) + " ページになります。" +
                         std::to_string(most) + " ページを超える印刷はしません (" +
                         std::to_string(count) + " pages; more than " + std::to_string(most) +
                         " are not printed)"),
      pages(count) {}

namespace {
// The run (its index) that holds section `i`, of runs that cover first..last in order.
int runOf(const std::vector<std::pair<int, int>>& runs, int i) {
    const auto after = std::upper_bound(runs.begin(), runs.end(), i,
                                        [](int v, const auto& run) { return v < run.first; });
    return std::max(0, static_cast<int>(after - runs.begin()) - 1);
}

// A printed thing in page units: the runs of rows (down) and columns (across) it reaches.
struct PageBlock {
    int top, left, bottom, right;
};

// How many pages the blocks cover together (the area of their union): a sweep down the
// rows of pages, the columns covered kept in a counting tree. A thing over the whole sheet
// is one block, so a sheet of millions of pages is counted without listing them.
long long coveredPages(const std::vector<PageBlock>& blocks, int columns) {
    struct Event {
        int row, delta, left, right;
    };
    std::vector<Event> events;
    events.reserve(blocks.size() * 2);
    for (const PageBlock& b : blocks) {
        events.push_back({b.top, 1, b.left, b.right});
        events.push_back({b.bottom + 1, -1, b.left, b.right});
    }
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.row < b.row; });
    const std::size_t size = 4 * static_cast<std::size_t>(std::max(columns, 1));
    std::vector<int> count(size, 0), covered(size, 0);
    // Adds `delta` over columns left..right in the node for lo..hi.
    const auto update = [&](auto&& self, std::size_t node, int lo, int hi, int left, int right,
                            int delta) -> void {
        if (right < lo || hi < left) return;
        if (left <= lo && hi <= right) {
            count[node] += delta;
        } else {
            const int mid = (lo + hi) / 2;
            self(self, 2 * node, lo, mid, left, right, delta);
            self(self, 2 * node + 1, mid + 1, hi, left, right, delta);
        }
        covered[node] = count[node] > 0 ? hi - lo + 1
                        : lo == hi      ? 0
                                        : covered[2 * node] + covered[2 * node + 1];
    };
    long long pages = 0;
    int row = 0;
    for (const Event& e : events) {
        pages += static_cast<long long>(covered[1]) * (e.row - row);
        row = e.row;
        update(update, 1, 0, columns - 1, e.left, e.right, e.delta);
    }
    return pages;
}
}  // namespace

std::vector<std::pair<int, int>> sectionRuns(const std::function<int(int)>& edge, int first,
                                             int last, double room, double scale,
                                             const std::set<int>& breaks, Repeated repeated) {
    std::vector<std::pair<int, int>> runs;
    constexpr double kSlack = 1e-6;  // a run that fills the room exactly still fits
    for (int start = first; start <= last;) {
        const double fits = room - (start > repeated.last ? repeated.length * scale : 0);
        int end = start;
        while (end < last && !breaks.count(end + 1) &&
               (edge(end + 2) - edge(start)) * scale <= fits + kSlack)
            ++end;
        runs.emplace_back(start, end);
        start = end + 1;
    }
    return runs;
}

PagePlan planPages(const engine::Worksheet& s, const SheetGeometry& g, QSizeF room,
                   std::size_t maxPages) {
    const engine::PageSetup& setup = s.pageSetup();
    const engine::PrintSettings& print = s.printSettings();
    const std::vector<engine::CellRect> things = printedThings(s);
    const engine::CellRect area = print.area ? *print.area : around(things);
    const QSizeF content(g.x(area.right + 1) - g.x(area.left),
                         g.y(area.bottom + 1) - g.y(area.top));

    PagePlan plan;
    plan.headings = headingSize(s, area.bottom);
    const auto titles = [](const std::optional<std::pair<int, int>>& t, const auto& edge) {
        return t ? Repeated{t->second, static_cast<double>(edge(t->second + 1) - edge(t->first))}
                 : Repeated{};
    };
    const auto x = [&g](int c) { return g.x(c); };
    const auto y = [&g](int r) { return g.y(r); };
    const Repeated titleColumns = titles(print.titleColumns, x);
    const Repeated titleRows = titles(print.titleRows, y);
    // Fitted to pages, the manual breaks give way, as in the spreadsheets.
    const std::set<int> columnBreaks = setup.fitToPage ? std::set<int>{} : print.columnBreaks;
    const std::set<int> rowBreaks = setup.fitToPage ? std::set<int>{} : s.rowBreaks();
    const auto acrossAt = [&](double scale) {
        return sectionRuns(x, area.left, area.right, room.width() - plan.headings.width() * scale,
                           scale, columnBreaks, titleColumns);
    };
    const auto downAt = [&](double scale) {
        return sectionRuns(y, area.top, area.bottom, room.height() - plan.headings.height() * scale,
                           scale, rowBreaks, titleRows);
    };

    plan.scale = setup.zoom / 100.0;
    if (setup.fitToPage) {
        // Fit never enlarges; 0 pages means "as many as needed" in that direction. The
        // proportional scale is a first guess: cells are never cut and titles repeat, so
        // it may need lowering, down to the spreadsheets' least scale.
        constexpr double kLeastScale = 0.1;
        const long long wide = setup.fitToPagesWide, tall = setup.fitToPagesTall;
        double scale = 1.0;
        const QSizeF whole = content + plan.headings;
        if (wide > 0 && whole.width() > 0)
            scale = std::min(scale, room.width() * static_cast<double>(wide) / whole.width());
        if (tall > 0 && whole.height() > 0)
            scale = std::min(scale, room.height() * static_cast<double>(tall) / whole.height());
        const auto fits = [&](double at) {
            return (wide <= 0 || static_cast<long long>(acrossAt(at).size()) <= wide) &&
                   (tall <= 0 || static_cast<long long>(downAt(at).size()) <= tall);
        };
        scale = std::max(scale, kLeastScale);
        if (!fits(scale)) {
            double low = kLeastScale, high = scale;
            for (int i = 0; i < 30 && fits(low); ++i) {
                const double mid = (low + high) / 2;
                (fits(mid) ? low : high) = mid;
            }
            scale = low;
        }
        plan.scale = scale;
    }
    const auto across = acrossAt(plan.scale);
    const auto down = downAt(plan.scale);
    // Pages with nothing on them are left out, as the spreadsheets print: the pages each
    // thing reaches, counted before any is listed.
    std::vector<PageBlock> blocks;
    for (const auto& t : things) {
        if (!t.intersects(area)) continue;
        const engine::CellRect in{std::max(t.top, area.top), std::max(t.left, area.left),
                                  std::min(t.bottom, area.bottom), std::min(t.right, area.right)};
        blocks.push_back({runOf(down, in.top), runOf(across, in.left), runOf(down, in.bottom),
                          runOf(across, in.right)});
    }
    if (blocks.empty()) blocks.push_back({0, 0, 0, 0});  // a sheet with nothing: one page
    const long long count = coveredPages(blocks, static_cast<int>(across.size()));
    if (maxPages && count > static_cast<long long>(maxPages)) throw TooManyPages(count, maxPages);
    std::unordered_set<std::uint64_t> marked;
    const auto key = [](int rowRun, int columnRun) {
        return static_cast<std::uint64_t>(rowRun) << 32 | static_cast<std::uint32_t>(columnRun);
    };
    for (const PageBlock& b : blocks)
        for (int r = b.top; r <= b.bottom; ++r)
            for (int c = b.left; c <= b.right; ++c) marked.insert(key(r, c));
    std::vector<std::pair<int, int>> printed;  // (row run, column run), in print order
    printed.reserve(marked.size());
    for (const std::uint64_t k : marked)
        printed.emplace_back(static_cast<int>(k >> 32), static_cast<int>(k & 0xFFFFFFFFu));
    std::sort(printed.begin(), printed.end(), [&](const auto& a, const auto& b) {
        return print.acrossThenDown ? a < b
                                    : std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    for (const auto& [r, c] : printed) {
        const std::pair<int, int> rows = down[static_cast<std::size_t>(r)];
        const std::pair<int, int> columns = across[static_cast<std::size_t>(c)];
        const engine::CellRect cells{rows.first, columns.first, rows.second, columns.second};
        PrintedPage page{
            cells, {}, {}, {}, print.firstPageNumber + static_cast<int>(plan.pages.size())};
        if (print.titleRows && rows.first > titleRows.last) page.titleRows = print.titleRows;
        if (print.titleColumns && columns.first > titleColumns.last)
            page.titleColumns = print.titleColumns;
        const QSizeF size = (QSizeF(g.x(columns.second + 1) - g.x(columns.first) +
                                        (page.titleColumns ? titleColumns.length : 0),
                                    g.y(rows.second + 1) - g.y(rows.first) +
                                        (page.titleRows ? titleRows.length : 0)) +
                             plan.headings) *
                            plan.scale;
        page.at = QPointF(setup.centerHorizontally && size.width() < room.width()
                              ? (room.width() - size.width()) / 2
                              : 0,
                          setup.centerVertically && size.height() < room.height()
                              ? (room.height() - size.height()) / 2
                              : 0);
        plan.pages.push_back(page);
    }
    return plan;
}

}  // namespace sheetprint
