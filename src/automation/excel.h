// The spreadsheet's object model as typed handles over late-bound objects, with the
// member names the spreadsheet uses, so that call sites read like spreadsheet macros:
//   WorkSheet.Range("C4").HorizontalAlignment = 3;
#pragma once

#include <string>

#include "automation/object.h"

namespace automation {

class Application;
class Workbooks;
class Workbook;
class Sheets;
class Worksheet;
class Range;
class Font;
class Interior;
class Border;
class PageSetup;
class HPageBreaks;
class Shapes;
class Shape;
class LineFormat;
class ColorFormat;
class CustomXMLParts;
class CustomXMLPart;

class ColorFormat : public Handle {
public:
    AUTOMATION_HANDLE(ColorFormat)
    Property<double> RGB{this, member::RGB};  // red in the low byte
};

class LineFormat : public Handle {
public:
    AUTOMATION_HANDLE(LineFormat)
    automation::ColorFormat ForeColor() const;
    Property<double> Weight{this, member::Weight};
    Property<double> BeginArrowheadStyle{this, member::BeginArrowheadStyle};
    Property<double> EndArrowheadStyle{this, member::EndArrowheadStyle};
};

class Shape : public Handle {
public:
    AUTOMATION_HANDLE(Shape)
    Property<std::string> Name{this, member::Name};
    // Where it lies, in points (read-only here): a line's box, flipped when it runs right
    // to left or bottom to top.
    Property<double> Left{this, member::Left};
    Property<double> Top{this, member::Top};
    Property<double> Width{this, member::Width};
    Property<double> Height{this, member::Height};
    Property<bool> HorizontalFlip{this, member::HorizontalFlip};
    Property<bool> VerticalFlip{this, member::VerticalFlip};
    void Delete() const;
    automation::LineFormat Line() const;
};

class Shapes : public Handle {
public:
    AUTOMATION_HANDLE(Shapes)
    Property<double> Count{this, member::Count};
    automation::Shape AddLine(double x1, double y1, double x2, double y2) const;
    automation::Shape Item(int index) const;  // 1-based, in drawing order
};

class HPageBreaks : public Handle {
public:
    AUTOMATION_HANDLE(HPageBreaks)
    Property<double> Count{this, member::Count};
    void Add(const automation::Range& before) const;
};

class PageSetup : public Handle {
public:
    AUTOMATION_HANDLE(PageSetup)
    Property<double> TopMargin{this, member::TopMargin};
    Property<double> BottomMargin{this, member::BottomMargin};
    Property<double> LeftMargin{this, member::LeftMargin};
    Property<double> RightMargin{this, member::RightMargin};
    Property<double> HeaderMargin{this, member::HeaderMargin};
    Property<double> FooterMargin{this, member::FooterMargin};
    Property<bool> CenterHorizontally{this, member::CenterHorizontally};
    Property<bool> CenterVertically{this, member::CenterVertically};
    Property<double> FitToPagesTall{this, member::FitToPagesTall};
    Property<double> FitToPagesWide{this, member::FitToPagesWide};
    Property<double> PaperSize{this, member::PaperSize};
    Property<double> Orientation{this, member::Orientation};
    Property<Variant> Zoom{this, member::Zoom};  // a percentage, or False to fit to pages
};

class Border : public Handle {
public:
    AUTOMATION_HANDLE(Border)
    Property<double> LineStyle{this, member::LineStyle};
    Property<double> Weight{this, member::Weight};
};

class Interior : public Handle {
public:
    AUTOMATION_HANDLE(Interior)
    Property<double> ColorIndex{this, member::ColorIndex};
};

class Font : public Handle {
public:
    AUTOMATION_HANDLE(Font)
    Property<std::string> Name{this, member::Name};
    Property<double> Size{this, member::Size};
    Property<double> ColorIndex{this, member::ColorIndex};
};

class Range : public Handle {
public:
    AUTOMATION_HANDLE(Range)
    // Written as text (a formula when it starts with "="), number, Date or boolean;
    // read back with .text(): dates as yyyy/MM/dd, formulas as their result.
    Property<Variant> Value{this, member::Value};
    Property<std::string> Formula{this, member::Formula};  // with '=', or the value as typed
    Property<std::string> NumberFormatLocal{this, member::NumberFormatLocal};
    Property<bool> MergeCells{this, member::MergeCells};
    Property<bool> ShrinkToFit{this, member::ShrinkToFit};
    Property<double> HorizontalAlignment{this, member::HorizontalAlignment};
    Property<double> VerticalAlignment{this, member::VerticalAlignment};
    Property<double> RowHeight{this, member::RowHeight};
    Property<double> ColumnWidth{this, member::ColumnWidth};
    Property<double> Left{this, member::Left};
    Property<double> Top{this, member::Top};
    automation::Font Font() const;
    automation::Interior Interior() const;
    automation::Border Borders(int index) const;  // 1 left, 2 right, 3 top, 4 bottom
};

class Worksheet : public Handle {
public:
    AUTOMATION_HANDLE(Worksheet)
    Property<std::string> Name{this, member::Name};
    automation::Workbook Parent() const;  // the workbook that holds the sheet
    void Select() const;
    automation::Range Range(const std::string& ref) const;
    automation::Range Range(const std::string& first, const std::string& last) const;
    automation::Range Range(const automation::Range& first, const automation::Range& last) const;
    automation::Range Columns(int n) const;
    automation::Range Cells(int row, int col) const;
    automation::PageSetup PageSetup() const;
    automation::HPageBreaks HPageBreaks() const;
    automation::Shapes Shapes() const;
};

class Sheets : public Handle {
public:
    AUTOMATION_HANDLE(Sheets)
    Property<double> Count{this, member::Count};
    automation::Worksheet Add() const;  // before the active sheet, which it becomes
    automation::Worksheet Item(int index) const;
    automation::Worksheet Item(const std::string& name) const;
};

// One custom XML data part of a workbook: its text and its root's namespace.
class CustomXMLPart : public Handle {
public:
    AUTOMATION_HANDLE(CustomXMLPart)
    Property<std::string> XML{this, member::XML};                    // read-only
    Property<std::string> NamespaceURI{this, member::NamespaceURI};  // read-only
    void Delete() const;
};

class CustomXMLParts : public Handle {
public:
    AUTOMATION_HANDLE(CustomXMLParts)
    Property<double> Count{this, member::Count};
    automation::CustomXMLPart Item(int index) const;       // 1-based
    automation::CustomXMLPart Add(std::string xml) const;  // moved into the call, not copied
};

class Workbook : public Handle {
public:
    AUTOMATION_HANDLE(Workbook)
    Property<std::string> Name{this, member::Name};
    automation::CustomXMLParts CustomXMLParts() const;
    automation::Sheets Sheets() const;
    automation::Sheets Worksheets() const;
    automation::Worksheet Worksheets(int index) const;
    automation::Worksheet Worksheets(const std::string& name) const;
    void SaveAs(const std::string& path) const;
};

class Workbooks : public Handle {
public:
    AUTOMATION_HANDLE(Workbooks)
    Property<double> Count{this, member::Count};
    automation::Workbook Add() const;
    automation::Workbook Open(const std::string& path) const;
};

class Application : public Handle {
public:
    AUTOMATION_HANDLE(Application)
    Property<bool> Visible{this, member::Visible};
    Property<double> SheetsInNewWorkbook{this, member::SheetsInNewWorkbook};
    automation::Workbooks Workbooks() const;
};

}  // namespace automation
