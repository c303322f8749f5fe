// The printed area and its pages.
#include "sheetprint/page_plan.h"

#include <algorithm>
#include <cmath>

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

PagePlan planPages(const engine::Worksheet& s, const SheetGeometry& g, QSizeF room) {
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
    const auto add = [&](std::pair<int, int> columns, std::pair<int, int> rows) {
        const engine::CellRect cells{rows.first, columns.first, rows.second, columns.second};
        // Pages with nothing on them are left out, as the spreadsheets print.
        const bool printed = std::any_of(things.begin(), things.end(),
                                         [&](const auto& t) { return t.intersects(cells); });
        if (!printed && !(things.empty() && plan.pages.empty())) return;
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
    };
    if (print.acrossThenDown)
        for (const auto& rows : down)
            for (const auto& columns : across) add(columns, rows);
    else
        for (const auto& columns : across)
            for (const auto& rows : down) add(columns, rows);
    return plan;
}

}  // namespace sheetprint
