// Prints the first sheet's geometry as this program lays it out, for check_sheet_geometry.py:
// one line per column ("col N WIDTH_PT") and per row ("row N HEIGHT_PT"), hidden ones as 0.
#include <cstdio>
#include <cstdlib>

#include "engine/geometry.h"
#include "engine/workbook.h"
#include "engine/xlsx/reader.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sheet_geometry IN.xlsx COLUMNS ROWS\n");
        return 2;
    }
    try {
        const auto wb = engine::xlsx::openWorkbook(argv[1]);
        const auto sheet = wb->sheet(1);
        const int columns = std::atoi(argv[2]), rows = std::atoi(argv[3]);
        for (int c = 1; c <= columns; ++c)
            std::printf("col %d %.2f\n", c,
                        engine::geometry::pixelsToPoints(sheet->columnPixels(c)));
        for (int r = 1; r <= rows; ++r) std::printf("row %d %.2f\n", r, sheet->rowHeight(r));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
