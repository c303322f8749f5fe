// The members the typed handles call, written once: the list below makes the ids a call
// site binds its member to, and the named constants it passes. A call by name alone (an
// engine's own, a test's) is looked up once in the table, in any letter case.
#pragma once

#include <cstdint>
#include <string_view>

// clang-format off
#define TARVELO_AUTOMATION_MEMBERS(X)                                                       \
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

namespace automation {

enum class MemberId : std::uint8_t {
    Unknown,  // not in the list: known by its name only
#define TARVELO_MEMBER_ENUM(name) name,
    TARVELO_AUTOMATION_MEMBERS(TARVELO_MEMBER_ENUM)
#undef TARVELO_MEMBER_ENUM
};

// The id of a name in any letter case; Unknown for a name not in the list.
MemberId memberIdOf(std::string_view name);

// A member as a call names it: its name, as a log shows it, and its id when the call site
// bound it (a string alone is looked up where the call arrives).
struct Member {
    constexpr Member(const char* n) : name(n) {}       // NOLINT(google-explicit-constructor)
    constexpr Member(std::string_view n) : name(n) {}  // NOLINT(google-explicit-constructor)
    constexpr Member(std::string_view n, MemberId i) : name(n), id(i) {}
    // The id, looked up from the name when the call site did not bind one.
    MemberId resolved() const { return id != MemberId::Unknown ? id : memberIdOf(name); }

    std::string_view name;
    MemberId id = MemberId::Unknown;
};

// The bound members: member::Range is {"Range", MemberId::Range}.
namespace member {
#define TARVELO_MEMBER_CONSTANT(n) inline constexpr Member n{#n, MemberId::n};
TARVELO_AUTOMATION_MEMBERS(TARVELO_MEMBER_CONSTANT)
#undef TARVELO_MEMBER_CONSTANT
}  // namespace member

}  // namespace automation
