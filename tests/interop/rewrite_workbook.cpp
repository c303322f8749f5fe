// Opens a workbook and writes it twice for check_round_trip.py: once with every part the
// model covers written again from the model (REWRITTEN), and once edited as the bar
// writers edit a chart, a text typed below the used rows and a line drawn on each sheet
// (EDITED), saved the normal way.
#include <cstdio>
#include <fstream>

#include "engine/workbook.h"
#include "engine/xlsx/reader.h"
#include "engine/xlsx/writer.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: rewrite_workbook IN.xlsx REWRITTEN.xlsx EDITED.xlsx\n");
        return 2;
    }
    try {
        auto wb = engine::xlsx::openWorkbook(argv[1]);
        std::ofstream(argv[2], std::ios::binary) << engine::xlsx::packageBytes(*wb, true);
        for (int i = 1; i <= wb->sheetCount(); ++i) {
            auto sheet = wb->sheet(i);
            const int row = sheet->lastRow() + 2;
            sheet->setText(engine::cellRect(row, 1), "Tarvelo");
            const double y = sheet->rowTop(row);
            sheet->addLine(10, y, 200, y + 30);
        }
        std::ofstream(argv[3], std::ios::binary) << engine::xlsx::packageBytes(*wb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
