// How a sheet goes onto paper: the area printed (A1 to the last used cell), the scale the
// page set-up asks for, and the pages, broken at column and row edges so that no cell is
// cut, manual breaks followed unless fitted, down then across, pages with nothing on them
// left out.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/cell_ref.h"
#include "engine/worksheet.h"
#include "sheetprint/page_limit.h"

namespace sheetprint {

class SheetGeometry;

// The rectangles of what shows on paper: each cell with a value, fill or border (a font
// alone is nothing to print), each merge, and the cells under each line shape, picture,
// shape and chart.
std::vector<engine::CellRect> printedThings(const engine::Worksheet& sheet);

// From A1 to the last row and column of any printed thing; A1 alone for a sheet with none.
engine::CellRect usedArea(const engine::Worksheet& sheet);

// Runs of whole sections (columns or rows) `first`..`last` that each fit `room` pixels at
// `scale`, `edge(i)` being section i's leading edge in pixels; each of `breaks` (a manual
// page break before that section) starts a run. A run starting after section
// `repeatedLast` has `repeated` pixels less room (the print titles repeated on its pages).
// A section longer than the room stands alone on its run (it is cut: nothing else would
// print it).
struct Repeated {
    int last = 0;       // the last title section; 0: none
    double length = 0;  // their length in pixels, unscaled
};
std::vector<std::pair<int, int>> sectionRuns(const std::function<int(int)>& edge, int first,
                                             int last, double room, double scale,
                                             const std::set<int>& breaks = {},
                                             Repeated repeated = {});

struct PrintedPage {
    engine::CellRect cells;  // the rows and columns of this page
    QPointF at;              // where the page's top-left corner goes inside the margins, pixels
    // The print titles above and left of the cells, on pages past them.
    std::optional<std::pair<int, int>> titleRows, titleColumns;
    int number = 1;  // as the header and footer show it
};

struct PagePlan {
    double scale = 1;
    QSizeF headings{0, 0};  // the headings' bands (unscaled pixels); empty when not printed
    std::vector<PrintedPage> pages;  // in print order; at least one
};

// A print of more pages than the limit: refused before any page is listed or painted.
class TooManyPages : public std::runtime_error {
public:
    TooManyPages(long long count, std::size_t most);
    long long pages;  // the pages the print would have
};

// The pages of `sheet` inside margins of `room` pixels (96 dpi): its print area (else the
// used area), its titles, headings, breaks and page order. Fitted to pages, the scale is
// the largest that gives no more pages than asked, titles and headings counted. Throws
// TooManyPages for more than `maxPages` pages that hold something (0: no limit).
PagePlan planPages(const engine::Worksheet& sheet, const SheetGeometry& g, QSizeF room,
                   std::size_t maxPages = kMaxPrintedPages);

}  // namespace sheetprint
