// Navigation members of the typed handles: each is one late-bound call.
#include "automation/excel.h"

#include <array>

namespace automation {

// Turns typed C++ calls into late-bound ones: each method packs its arguments in order into an
// array of Variants, names the member, and wraps a returned object in the matching handle. The
// handles do no range or type checks of their own, so a wrong index or reference is refused by the
// object that answers. getObject serves property-like members, callObject methods that return an
// object, and call those whose result is not needed.
ColorFormat LineFormat::ForeColor() const { return ColorFormat(getObject(member::ForeColor)); }
LineFormat Shape::Line() const { return LineFormat(getObject(member::Line)); }
void Shape::Delete() const { call(member::Delete); }

// Arguments go by position: the start point first, then the end point.
Shape Shapes::AddLine(double x1, double y1, double x2, double y2) const {
    const std::array<Variant, 4> args{x1, y1, x2, y2};
    return Shape(callObject(member::AddLine, args));
}

// With the built-in engine, reading XML or NamespaceURI through this handle afterwards throws, and
// positions passed to Item may then mean other parts.
void CustomXMLPart::Delete() const { call(member::Delete); }
CustomXMLPart CustomXMLParts::Item(int index) const {
    const std::array<Variant, 1> args{index};
    return CustomXMLPart(callObject(member::Item, args));
}
// Taken by value and moved on, so a caller that gives up a long text need not pay for another copy
// here.
CustomXMLPart CustomXMLParts::Add(std::string xml) const {
    const std::array<Variant, 1> args{std::move(xml)};
    return CustomXMLPart(callObject(member::Add, args));
}
CustomXMLParts Workbook::CustomXMLParts() const {
    // Qualified because inside this method the plain name finds the method, not the handle class.
    // The same holds for Font, PageSetup and the others below.
    return automation::CustomXMLParts(getObject(member::CustomXMLParts));
}

Shape Shapes::Item(int index) const {
    const std::array<Variant, 1> args{index};
    return Shape(callObject(member::Item, args));
}
Workbook Worksheet::Parent() const { return Workbook(getObject(member::Parent)); }

void HPageBreaks::Add(const Range& before) const {
    // Passes the range object itself, not an address, so the receiver can check that it belongs to
    // the sheet.
    const std::array<Variant, 1> args{before.object()};
    call(member::Add, args);
}

Font Range::Font() const { return automation::Font(getObject(member::Font)); }
Interior Range::Interior() const { return automation::Interior(getObject(member::Interior)); }
Border Range::Borders(int index) const {
    // The index travels as an argument of the property read; the built-in engine takes 1 to 4.
    const std::array<Variant, 1> args{index};
    return Border(getObject(member::Borders, args));
}

void Worksheet::Select() const { call(member::Select); }

Range Worksheet::Range(const std::string& ref) const {
    const std::array<Variant, 1> args{ref};
    return automation::Range(getObject(member::Range, args));
}

Range Worksheet::Range(const std::string& first, const std::string& last) const {
    const std::array<Variant, 2> args{first, last};
    return automation::Range(getObject(member::Range, args));
}

// Both corners go as objects and must lie on this worksheet for the built-in engine. Their order
// does not matter there, since it takes the bounding rectangle.
Range Worksheet::Range(const automation::Range& first, const automation::Range& last) const {
    const std::array<Variant, 2> args{first.object(), last.object()};
    return automation::Range(getObject(member::Range, args));
}

Range Worksheet::Columns(int n) const {
    const std::array<Variant, 1> args{n};
    return automation::Range(getObject(member::Columns, args));
}

Range Worksheet::Cells(int row, int col) const {
    const std::array<Variant, 2> args{row, col};
    return automation::Range(getObject(member::Cells, args));
}

PageSetup Worksheet::PageSetup() const {
    return automation::PageSetup(getObject(member::PageSetup));
}
HPageBreaks Worksheet::HPageBreaks() const {
    return automation::HPageBreaks(getObject(member::HPageBreaks));
}
Shapes Worksheet::Shapes() const { return automation::Shapes(getObject(member::Shapes)); }

Worksheet Sheets::Add() const { return Worksheet(callObject(member::Add)); }
Worksheet Sheets::Item(int index) const {
    const std::array<Variant, 1> args{index};
    return Worksheet(getObject(member::Item, args));
}
Worksheet Sheets::Item(const std::string& name) const {
    const std::array<Variant, 1> args{name};
    return Worksheet(getObject(member::Item, args));
}

Sheets Workbook::Sheets() const { return automation::Sheets(getObject(member::Sheets)); }
// Shares the Sheets handle type with the member above, though it asks for a different member.
Sheets Workbook::Worksheets() const { return automation::Sheets(getObject(member::Worksheets)); }
// Gets the sheet in one late-bound call with the index as argument, where Worksheets().Item(index)
// would take two.
Worksheet Workbook::Worksheets(int index) const {
    const std::array<Variant, 1> args{index};
    return Worksheet(getObject(member::Worksheets, args));
}
Worksheet Workbook::Worksheets(const std::string& name) const {
    const std::array<Variant, 1> args{name};
    return Worksheet(getObject(member::Worksheets, args));
}
void Workbook::SaveAs(const std::string& path) const {
    const std::array<Variant, 1> args{path};
    call(member::SaveAs, args);
}

Workbook Workbooks::Add() const { return Workbook(callObject(member::Add)); }
Workbook Workbooks::Open(const std::string& path) const {
    const std::array<Variant, 1> args{path};
    return Workbook(callObject(member::Open, args));
}

Workbooks Application::Workbooks() const {
    return automation::Workbooks(getObject(member::Workbooks));
}

}  // namespace automation
