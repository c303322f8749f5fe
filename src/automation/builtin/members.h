// The member names the built-in engine answers to, written once: the list below makes
// both the enum the objects switch on and the table a name (in any letter case) is
// looked up in.
#pragma once

#include <string_view>

// clang-format off
#define TARVELO_BUILTIN_MEMBERS(X)                                                          \
    X(Visible) X(SheetsInNewWorkbook) X(Workbooks) X(Add) X(Open) X(Count) X(Item)          \
    X(Sheets) X(Worksheets) X(Name) X(SaveAs) X(Select) X(Activate) X(Range) X(Columns)     \
    X(Cells) X(PageSetup) X(HPageBreaks) X(Shapes) X(Value) X(Text) X(Formula)              \
    X(NumberFormatLocal) X(NumberFormat) X(MergeCells) X(ShrinkToFit)                       \
    X(HorizontalAlignment) X(VerticalAlignment) X(RowHeight) X(ColumnWidth) X(Left) X(Top)  \
    X(Font) X(Interior) X(Borders) X(Size) X(ColorIndex) X(LineStyle) X(Weight)             \
    X(TopMargin) X(BottomMargin) X(LeftMargin) X(RightMargin) X(HeaderMargin)               \
    X(FooterMargin) X(CenterHorizontally) X(CenterVertically) X(FitToPagesTall)             \
    X(FitToPagesWide) X(PaperSize) X(Orientation) X(Zoom) X(AddLine) X(Line) X(ForeColor)   \
    X(RGB) X(BeginArrowheadStyle) X(EndArrowheadStyle) X(CustomXMLParts) X(XML)            \
    X(NamespaceURI) X(Delete) X(Parent) X(Width) X(Height) X(HorizontalFlip) X(VerticalFlip)
// clang-format on

namespace automation::builtin {

enum class M {
    Unknown,
#define TARVELO_MEMBER_ENUM(name) name,
    TARVELO_BUILTIN_MEMBERS(TARVELO_MEMBER_ENUM)
#undef TARVELO_MEMBER_ENUM
};

// M::Unknown for a name no object of the engine has.
M lookupMember(std::string_view name);

}  // namespace automation::builtin
