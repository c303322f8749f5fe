// Writes one workbook through the automation interface using every operation the
// program relies on; check_interop.py then has outside readers look at it.
#include <cstdio>
#include <string>

#include "automation/automation.h"
#include "automation/builtin/builtin_engine.h"
#include "core/date_text.h"

using namespace automation;

// Returns 2 for a wrong argument count, 1 when an automation call throws Error, and 0 once SaveAs
// has returned. Only Error is caught here.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_interop_workbook OUTPUT.xlsx\n");
        return 2;
    }
    // Comes before CreateObject, which names the application only by a string.
    automation::registerBuiltinEngine();
    try {
        Application Excel = CreateObject("Excel.Application");
        Workbook WorkBook = Excel.Workbooks().Add();
        while (WorkBook.Sheets().Count <= 2) WorkBook.Sheets().Add();
        // Sheets count from 1. The loop above leaves at least three, so Worksheets(2) further down
        // exists as well.
        Worksheet WorkSheet = WorkBook.Worksheets(1);
        WorkSheet.Name = "全体工程表";

        auto all = WorkSheet.Range("A1:BP100");
        all.Font().Name = "ＭＳ Ｐ明朝";
        all.RowHeight = 14.25;
        all.Font().Size = 10;

        auto page = WorkSheet.PageSetup();
        page.TopMargin = 0;
        page.BottomMargin = 0;
        page.RightMargin = 15;
        page.LeftMargin = 0;
        page.CenterHorizontally = true;
        page.CenterVertically = true;
        page.FitToPagesTall = 1;
        page.FitToPagesWide = 1;
        page.PaperSize = 8;
        page.Orientation = 2;
        WorkSheet.HPageBreaks().Add(WorkSheet.Range("A54"));

        WorkSheet.Columns(1).ColumnWidth = 2;
        WorkSheet.Columns(2).ColumnWidth = 11;
        // Columns 3 to 68 are C to BP (2 * 26 + 16 = 68), the same right edge as the ranges
        // written as text here.
        for (int c = 3; c <= 68; ++c) WorkSheet.Columns(c).ColumnWidth = 2;
        WorkSheet.Columns(69).ColumnWidth = 1;

        WorkSheet.Range("C2:BP2").Font().Size = 12;
        WorkSheet.Range("C6:BP52").VerticalAlignment = 1;
        WorkSheet.Range("C2").Value = "現場名 【 試験工事 】 作業所";
        WorkSheet.Range("BE2").Value = 12345;
        auto head = WorkSheet.Range("B3:B5");
        // A merged block shows the content of its top left cell, so the alignment and the text
        // below go to B3 alone.
        head.MergeCells = true;
        head.ShrinkToFit = true;
        WorkSheet.Range("B3").HorizontalAlignment = 3;
        WorkSheet.Range("B3").Value = "工事項目";

        // 2021/04/03 is a Saturday, 2021/04/04 a Sunday.
        const double first = static_cast<double>(core::toDaySerial({2021, 4, 3}));
        // The first pass fills C4 and C5 for the Saturday, the second D4 and D5 for the Sunday;
        // adding 1 to a day serial gives the next day.
        for (int i = 0; i < 2; ++i) {
            const std::string col = i == 0 ? "C" : "D";
            auto day = WorkSheet.Range(col + "4");
            day.HorizontalAlignment = 3;
            day.Value = Date{first + i};
            day.NumberFormatLocal = "d";
            auto wd = WorkSheet.Range(col + "5");
            // For column C this becomes =TEXT(C4,"aaa"). Row 4 has to hold its date first, because
            // the result is read back straight away.
            wd.Value = "=TEXT(" + col + "4,\"aaa\")";
            // Tests the worked-out text, not the formula: C5 gives 土 and gets colour 5, D5 gives 日
            // and gets colour 3.
            if (wd.Value.text() == "土") wd.Font().ColorIndex = 5;
            if (wd.Value.text() == "日") wd.Font().ColorIndex = 3;
        }
        WorkSheet.Range("C3").Value = "4月";
        WorkSheet.Range("D4").Borders(1).Weight = 1;
        WorkSheet.Range("D4").Borders(1).LineStyle = 1;
        WorkSheet.Range("C3:BP3").Borders(3).LineStyle = 12;
        WorkSheet.Range("C7:E8").Borders(3).LineStyle = 1;
        WorkSheet.Range("D5:D52").Interior().ColorIndex = 19;
        WorkSheet.Range("BP3").HorizontalAlignment = 4;

        // Both ends take the top of row 10, so the line is level, running from the left edge of C
        // to the left edge of H, across columns C to G.
        auto line =
            WorkSheet.Shapes().AddLine(WorkSheet.Range("C10").Left, WorkSheet.Range("C10").Top,
                                       WorkSheet.Range("H10").Left, WorkSheet.Range("H10").Top);
        line.Line().ForeColor().RGB = 0x0000FF;  // red, in the low byte
        line.Line().Weight = 2.25;
        line.Line().BeginArrowheadStyle = 6;
        line.Line().EndArrowheadStyle = 3;

        // Texts holding every control character, and literal escape look-alikes, for the
        // readers to give back unchanged.
        Worksheet texts = WorkBook.Worksheets(2);
        // In a workbook's XML _x0041_ is the escape for the letter A, so a name saved without
        // escaping its underscore could come back as 文字A.
        texts.Name = "文字_x0041_";
        // Codes 1 to 31 each go to the row of the same number, so the tab (9) lands in A9 as a,
        // tab, b. Zero is left out. The letters on both sides keep the character away from the
        // ends of the text.
        for (int c = 1; c < 0x20; ++c)
            texts.Range("A" + std::to_string(c)).Value =
                "a" + std::string(1, static_cast<char>(c)) + "b";
        // _x005F_ is the escape for the underscore itself, so this text also shows whether
        // escaping is undone exactly once.
        texts.Range("B1").Value = "_x0041_ and _x005F_ stay as typed";
        // Here the control character ends the text, which the loop above never does.
        texts.Range("B2").Value = "tail\r";

        // Data of the program's own, for the spreadsheets to keep.
        WorkBook.CustomXMLParts().Add(
            R"(<bars xmlns="urn:tarvelo:interop"><bar id="1" label="配線工事"/></bars>)");

        WorkBook.SaveAs(argv[1]);
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
