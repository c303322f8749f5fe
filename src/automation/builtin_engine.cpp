// Late-bound objects of the built-in engine. Each object maps member names (any letter
// case) to the engine's operations and turns engine errors into automation errors.
#include "automation/builtin_engine.h"

#include "core/ascii.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/palette.h"
#include "engine/geometry.h"
#include "engine/workbook.h"

namespace automation {

namespace {
using engine::CellRect;
using engine::CellStyle;

// One list serves all the objects, so an entry can belong to several: Weight to lines and borders,
// Name to sheets, books, fonts and shapes. A new member needs an entry here, a key in lookupMember
// and a case in the dispatch of its object.
enum class M {
    // Stands for a name missing from the table; the dispatch methods have no case for it, so it
    // ends in their unknown-member error.
    Unknown,
    Visible,
    SheetsInNewWorkbook,
    Workbooks,
    Add,
    Open,
    Count,
    Item,
    Sheets,
    Worksheets,
    Name,
    SaveAs,
    Select,
    Activate,
    Range,
    Columns,
    Cells,
    PageSetup,
    HPageBreaks,
    Shapes,
    Value,
    Text,
    Formula,
    NumberFormatLocal,
    NumberFormat,
    MergeCells,
    ShrinkToFit,
    HorizontalAlignment,
    VerticalAlignment,
    RowHeight,
    ColumnWidth,
    Left,
    Top,
    Font,
    Interior,
    Borders,
    Size,
    ColorIndex,
    LineStyle,
    Weight,
    TopMargin,
    BottomMargin,
    LeftMargin,
    RightMargin,
    HeaderMargin,
    FooterMargin,
    CenterHorizontally,
    CenterVertically,
    FitToPagesTall,
    FitToPagesWide,
    PaperSize,
    Orientation,
    Zoom,
    AddLine,
    Line,
    ForeColor,
    RGB,
    BeginArrowheadStyle,
    EndArrowheadStyle,
};

// Lower-cases the name before the search, so "PageSetup" and "PAGESETUP" both find the key
// "pagesetup". Keys therefore have to be written in lower case, or no call can reach them.
M lookupMember(std::string_view name) {
    // Built once, on the first call, and const from then on, so later lookups only read it.
    static const std::unordered_map<std::string, M> kMembers = [] {
        const std::pair<const char*, M> list[] = {
            {"visible", M::Visible},
            {"sheetsinnewworkbook", M::SheetsInNewWorkbook},
            {"workbooks", M::Workbooks},
            {"add", M::Add},
            {"open", M::Open},
            {"count", M::Count},
            {"item", M::Item},
            {"sheets", M::Sheets},
            {"worksheets", M::Worksheets},
            {"name", M::Name},
            {"saveas", M::SaveAs},
            {"select", M::Select},
            {"activate", M::Activate},
            {"range", M::Range},
            {"columns", M::Columns},
            {"cells", M::Cells},
            {"pagesetup", M::PageSetup},
            {"hpagebreaks", M::HPageBreaks},
            {"shapes", M::Shapes},
            {"value", M::Value},
            {"text", M::Text},
            {"formula", M::Formula},
            {"numberformatlocal", M::NumberFormatLocal},
            {"numberformat", M::NumberFormat},
            {"mergecells", M::MergeCells},
            {"shrinktofit", M::ShrinkToFit},
            {"horizontalalignment", M::HorizontalAlignment},
            {"verticalalignment", M::VerticalAlignment},
            {"rowheight", M::RowHeight},
            {"columnwidth", M::ColumnWidth},
            {"left", M::Left},
            {"top", M::Top},
            {"font", M::Font},
            {"interior", M::Interior},
            {"borders", M::Borders},
            {"size", M::Size},
            {"colorindex", M::ColorIndex},
            {"linestyle", M::LineStyle},
            {"weight", M::Weight},
            {"topmargin", M::TopMargin},
            {"bottommargin", M::BottomMargin},
            {"leftmargin", M::LeftMargin},
            {"rightmargin", M::RightMargin},
            {"headermargin", M::HeaderMargin},
            {"footermargin", M::FooterMargin},
            {"centerhorizontally", M::CenterHorizontally},
            {"centervertically", M::CenterVertically},
            {"fittopagestall", M::FitToPagesTall},
            {"fittopageswide", M::FitToPagesWide},
            {"papersize", M::PaperSize},
            {"orientation", M::Orientation},
            {"zoom", M::Zoom},
            {"addline", M::AddLine},
            {"line", M::Line},
            {"forecolor", M::ForeColor},
            {"rgb", M::RGB},
            {"beginarrowheadstyle", M::BeginArrowheadStyle},
            {"endarrowheadstyle", M::EndArrowheadStyle},
        };
        std::unordered_map<std::string, M> map;
        // emplace keeps the first entry when a key occurs twice, so a repeated key further down
        // the list would have no effect.
        for (const auto& [n, m] : list) map.emplace(n, m);
        return map;
    }();
    auto it = kMembers.find(core::asciiLowered(name));
    return it == kMembers.end() ? M::Unknown : it->second;
}

// --- value conversions with the spreadsheet's constants ------------------------------

[[noreturn]] void badValue(std::string_view member, const Variant& v) {
    // Control never comes back from here, which is why the converters below may end in this call
    // without a return value. The message carries both the member and the refused value.
    throw Error(std::string(member) + " に " + v.literal() + " は設定できません (invalid value)");
}

// 3.0 gives 3 while 2.5 is refused. NaN differs from its own floor and an infinity fails the size
// test, so neither reaches the cast. The limit of 2e9 lies below the largest 32-bit int,
// 2147483647, which keeps the cast in range.
int wholeNumber(std::string_view member, const Variant& v) {
    const double d = v.toNumber();
    if (d != std::floor(d) || std::fabs(d) > 2e9) badValue(member, v);
    return static_cast<int>(d);
}

// Two sets of numbers are accepted, the small ones from 1 to 8 and the spreadsheet's negative
// constants: 2 and -4131 both mean Left. General, Fill and CenterAcross have the small number
// only.
engine::HAlign toHAlign(const Variant& v) {
    switch (wholeNumber("HorizontalAlignment", v)) {
        case 1: return engine::HAlign::General;
        case 2:
        case -4131: return engine::HAlign::Left;
        case 3:
        case -4108: return engine::HAlign::Center;
        case 4:
        case -4152: return engine::HAlign::Right;
        case 5: return engine::HAlign::Fill;
        case 6:
        case -4130: return engine::HAlign::Justify;
        case 7: return engine::HAlign::CenterAcross;
        case 8:
        case -4117: return engine::HAlign::Distributed;
        default: badValue("HorizontalAlignment", v);
    }
}

// The enumerator's value is the index, so this table has to follow the order of engine::HAlign and
// grow with it. Reads give the negative constant where there is one: an alignment set as 2 comes
// back as -4131.
int fromHAlign(engine::HAlign h) {
    static constexpr int kValues[] = {1, -4131, -4108, -4152, 5, -4130, 7, -4117};
    return kValues[static_cast<int>(h)];
}

// As for the horizontal case, 1 to 5 and the negative constants are both understood. The two share
// some constants, such as -4108 for Center, but the small numbers differ: 2 is Center here and
// Left there.
engine::VAlign toVAlign(const Variant& v) {
    switch (wholeNumber("VerticalAlignment", v)) {
        case 1:
        case -4160: return engine::VAlign::Top;
        case 2:
        case -4108: return engine::VAlign::Center;
        case 3:
        case -4107: return engine::VAlign::Bottom;
        case 4:
        case -4130: return engine::VAlign::Justify;
        case 5:
        case -4117: return engine::VAlign::Distributed;
        default: badValue("VerticalAlignment", v);
    }
}

// Indexed by the enumerator's value, so the order has to match engine::VAlign. All five results
// are negative constants: Top set as 1 reads back as -4160.
int fromVAlign(engine::VAlign v) {
    static constexpr int kValues[] = {-4160, -4108, -4107, -4130, -4117};
    return kValues[static_cast<int>(v)];
}

// Palette index 1..56, or `none` (xlNone / xlAutomatic) for 0.
std::int16_t toColorIndex(std::string_view member, const Variant& v, int none) {
    // Both 0 and the caller's `none` constant are stored as 0, which means no palette colour. Font
    // passes xlAutomatic and Interior passes xlNone, and their reads turn 0 back into the same
    // constant.
    const int i = wholeNumber(member, v);
    if (i == none || i == 0) return 0;
    if (!core::isPaletteIndex(i)) badValue(member, v);
    // The narrowing loses nothing, because the palette test has already limited the index to 56.
    return static_cast<std::int16_t>(i);
}

// The style constants do not form one range, so the value is compared with each in turn; a number
// that matches none is refused.
int toLineStyle(const Variant& v) {
    const int s = wholeNumber("LineStyle", v);
    for (int ok : {xl::kNone, xl::kContinuous, xl::kDash, xl::kDot, xl::kDouble, xl::kDashDot,
                   xl::kDashDotDot, xl::kLineStyle12, xl::kSlantDashDot})
        if (s == ok) return s;
    badValue("LineStyle", v);
}

// Four weights exist and nothing between them is rounded, so any other whole number is refused.
int toBorderWeight(const Variant& v) {
    const int w = wholeNumber("Weight", v);
    if (w != xl::kHairline && w != xl::kThin && w != xl::kMedium && w != xl::kThick)
        badValue("Weight", v);
    return w;
}

// An empty cell gives an empty Variant, and a boolean is kept in the number field, where anything
// but 0 means True.
Variant cellVariant(const engine::CellValue& v) {
    switch (v.kind) {
        case engine::ValueKind::Empty: return {};
        case engine::ValueKind::Text: return v.text;
        case engine::ValueKind::Boolean: return v.number != 0;
        case engine::ValueKind::Number:
            // A date is stored as a number with a flag, so the flag is tested first; without that
            // the caller would get the bare serial number.
            if (v.isDate) return Date{v.number};
            return v.number;
    }
    return {};
}

// --- the objects ------------------------------------------------------------------------

class BuiltinObject : public Object {
public:
    // The one way into every object here, and final so that no object can skip the name lookup or
    // the error translation. The name is passed on as the caller wrote it, for use in messages.
    Variant invoke(CallKind kind, std::string_view member, std::span<const Variant> args,
                   const Variant& value) final {
        try {
            return dispatch(kind, lookupMember(member), member, args, value);
        } catch (const engine::Error& e) {
            // Keeps the engine's text but changes the type, so callers of automation need to catch
            // one kind of error only.
            throw Error(e.what());
        }
    }

protected:
    // Does the member's work. `value` is what a Put assigns, while indexes and call arguments come
    // in `args`; a member without a result returns an empty Variant.
    virtual Variant dispatch(CallKind kind, M m, std::string_view name,
                             std::span<const Variant> args, const Variant& value) = 0;

    // typeName is virtual, so the message names the actual object, for example Font or Range,
    // though the text is built here.
    [[noreturn]] void unknown(std::string_view name) const {
        throw Error(std::string(typeName()) + " にメンバー「" + std::string(name) +
                    "」はありません (unknown member)");
    }
    [[noreturn]] void readOnly(std::string_view name) const {
        throw Error(std::string(typeName()) + "." + std::string(name) +
                    " は読み取り専用です (read-only property)");
    }
    // Turns a missing argument into an error instead of a read past the end of the span. The
    // result refers into args, so it is good only as long as the caller's arguments are.
    static const Variant& arg(std::span<const Variant> args, std::size_t i, std::string_view name) {
        if (i >= args.size())
            throw Error(std::string(name) + " の引数が足りません (argument missing)");
        return args[i];
    }
};

// Shared ownership of both parts: an object made from a sheet, even a Font or a Border, keeps the
// sheet and its book alive after the caller has let go of them.
struct SheetRef {
    std::shared_ptr<engine::Workbook> book;
    std::shared_ptr<engine::Worksheet> sheet;
};

class ColorFormatObject final : public BuiltinObject {
public:
    // The id is kept in place of a pointer, so a shape deleted in the meantime is found missing at
    // the next call.
    ColorFormatObject(SheetRef s, int id) : s_(std::move(s)), id_(id) {}
    std::string_view typeName() const override { return "ColorFormat"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        if (m != M::RGB) unknown(name);
        // The this-> is needed: the local variable of the same name is already in scope in its own
        // initializer and hides the method.
        engine::LineShape& shape = this->shape();
        if (kind == CallKind::Put) {
            const double v = value.toNumber();
            // Limits the value to 24 bits and to whole numbers before the cast, which would be
            // undefined for a negative or too large double. NaN fails the floor comparison.
            if (v < 0 || v > 0xFFFFFF || v != std::floor(v)) badValue(name, value);
            const auto bgr = static_cast<std::uint32_t>(v);
            // Automation puts red in the low byte and the shape keeps it in the high one, so the
            // outer bytes trade places: 255 becomes 0xFF0000. The read below applies the same
            // swap, which undoes this one.
            shape.rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
            // The shape has been written in place, behind the sheet's back, so the sheet has to be
            // told; setters of the other shape objects end the same way.
            s_.sheet->changed(engine::ChangeKind::Shapes);
            return {};
        }
        const std::uint32_t rgb = shape.rgb;
        return static_cast<double>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
    }

private:
    engine::LineShape& shape() const {
        engine::LineShape* s = s_.sheet->findShape(id_);
        if (!s) throw Error("この図形は削除されています (the shape no longer exists)");
        return *s;
    }
    SheetRef s_;
    int id_;
};

class LineFormatObject final : public BuiltinObject {
public:
    LineFormatObject(SheetRef s, int id) : s_(std::move(s)), id_(id) {}
    std::string_view typeName() const override { return "LineFormat"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        engine::LineShape* shape = s_.sheet->findShape(id_);
        // Tested before the member is looked at, so each member of a deleted shape's line gives
        // this error, even ForeColor, which would need only the id.
        if (!shape) throw Error("この図形は削除されています (the shape no longer exists)");
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::ForeColor:
                if (put) readOnly(name);
                return ObjectPtr(std::make_shared<ColorFormatObject>(s_, id_));
            case M::Weight:
                if (!put) return shape->weight;
                // The negated form also refuses NaN. Zero is not a weight, 0.25 is, and 1584 is
                // the upper end, still allowed.
                if (!(value.toNumber() > 0 && value.toNumber() <= 1584)) badValue(name, value);
                shape->weight = value.toNumber();
                s_.sheet->changed(engine::ChangeKind::Shapes);
                return {};
            case M::BeginArrowheadStyle:
            case M::EndArrowheadStyle: {
                // A reference to the chosen end's field, so that one piece of code reads and
                // writes either arrowhead.
                int& target =
                    m == M::BeginArrowheadStyle ? shape->beginArrowhead : shape->endArrowhead;
                if (!put) return target;
                const int style = wholeNumber(name, value);
                // Both ends of the range are valid styles. The test stands before the store, so a
                // refused style leaves the arrowhead as it was.
                if (style < xl::kArrowheadNone || style > xl::kArrowheadOval)
                    badValue(name, value);
                target = style;
                s_.sheet->changed(engine::ChangeKind::Shapes);
                return {};
            }
            default: unknown(name);
        }
    }

private:
    SheetRef s_;
    int id_;
};

class ShapeObject final : public BuiltinObject {
public:
    ShapeObject(SheetRef s, int id) : s_(std::move(s)), id_(id) {}
    std::string_view typeName() const override { return "Shape"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        engine::LineShape* shape = s_.sheet->findShape(id_);
        if (!shape) throw Error("この図形は削除されています (the shape no longer exists)");
        // Gives the child the sheet and the id, not the shape found above; the child repeats the
        // search on each call.
        if (m == M::Line) return ObjectPtr(std::make_shared<LineFormatObject>(s_, id_));
        if (m == M::Name) {
            if (kind != CallKind::Put) return shape->name;
            shape->name = value.toText();
            s_.sheet->changed(engine::ChangeKind::Shapes);
            return {};
        }
        unknown(name);
    }

private:
    SheetRef s_;
    int id_;
};

class ShapesObject final : public BuiltinObject {
public:
    explicit ShapesObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "Shapes"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        if (m == M::Count) return static_cast<double>(s_.sheet->shapes().size());
        if (m != M::AddLine) unknown(name);
        // The four arguments are converted before addLine runs, so a missing or unusable one
        // throws and leaves no half-made line. Only the id of the new shape is kept for later
        // calls.
        const auto& shape =
            s_.sheet->addLine(arg(args, 0, name).toNumber(), arg(args, 1, name).toNumber(),
                              arg(args, 2, name).toNumber(), arg(args, 3, name).toNumber());
        return ObjectPtr(std::make_shared<ShapeObject>(s_, shape.id));
    }

private:
    SheetRef s_;
};

class RangeObject;

class HPageBreaksObject final : public BuiltinObject {
public:
    explicit HPageBreaksObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "HPageBreaks"; }

protected:
    // Defined after RangeObject, because its dynamic_cast needs the complete class and not just
    // the declaration above.
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override;

private:
    SheetRef s_;
};

class PageSetupObject final : public BuiltinObject {
public:
    explicit PageSetupObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "PageSetup"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant& value) override {
        // field throws on a refused value or an unknown member, so changed is reached only after a
        // successful Put, and reads report nothing.
        Variant result = field(kind, m, name, args, value);
        if (kind == CallKind::Put) s_.sheet->changed(engine::ChangeKind::Page);
        return result;
    }

private:
    // Works on the sheet's own setup, so a store takes effect at once. For that reason each setter
    // checks its value completely before it touches p.
    Variant field(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                  const Variant& value) {
        engine::PageSetup& p = s_.sheet->pageSetup();
        const bool put = kind == CallKind::Put;
        auto margin = [&](double& slot) -> Variant {
            if (!put) return slot;
            const double v = value.toNumber();
            // The range runs from 0 up to but not including 3600. As the comparison is negated,
            // NaN is refused too.
            if (!(v >= 0 && v < 72 * 50)) badValue(name, value);
            slot = v;
            return {};
        };
        auto flag = [&](bool& slot) -> Variant {
            if (!put) return slot;
            slot = value.toBool();
            return {};
        };
        auto pages = [&](int& slot) -> Variant {
            if (!put) return slot;
            const int v = wholeNumber(name, value);
            // Zero is accepted as a page count, and the check precedes both stores, so a bad count
            // does not turn fitting on.
            if (v < 0 || v > 32767) badValue(name, value);
            slot = v;
            // Asking for a page count scales the print to it (see the issue note).
            p.fitToPage = true;
            return {};
        };
        switch (m) {
            case M::TopMargin: return margin(p.topMargin);
            case M::BottomMargin: return margin(p.bottomMargin);
            case M::LeftMargin: return margin(p.leftMargin);
            case M::RightMargin: return margin(p.rightMargin);
            case M::HeaderMargin: return margin(p.headerMargin);
            case M::FooterMargin: return margin(p.footerMargin);
            case M::CenterHorizontally: return flag(p.centerHorizontally);
            case M::CenterVertically: return flag(p.centerVertically);
            case M::FitToPagesTall: return pages(p.fitToPagesTall);
            case M::FitToPagesWide: return pages(p.fitToPagesWide);
            case M::PaperSize: {
                // PaperSize, Orientation and Zoom have limits of their own and so are written out
                // here, while the members above share the three lambdas.
                if (!put) return p.paperSize;
                const int v = wholeNumber(name, value);
                if (v < 1 || v > 118) badValue(name, value);
                p.paperSize = v;
                return {};
            }
            case M::Orientation: {
                if (!put) return p.orientation;
                const int v = wholeNumber(name, value);
                if (v != 1 && v != 2) badValue(name, value);
                p.orientation = v;
                return {};
            }
            case M::Zoom: {
                // The Variant around each branch keeps the types apart. A bare false beside a
                // number would become 0, and a caller could not tell fitting from a percentage.
                if (!put) return p.fitToPage ? Variant(false) : Variant(p.zoom);
                // False is the one boolean with a meaning here: it turns fitting on and keeps the
                // stored percentage, which is not shown again until a number is set.
                if (value.isBool() && !value.toBool()) {
                    p.fitToPage = true;
                    return {};
                }
                const int v = wholeNumber(name, value);
                if (v < 10 || v > 400) badValue(name, value);
                p.zoom = v;
                // A number ends fitting, so setting FitToPagesWide and then Zoom = 80 prints at 80
                // percent, while the opposite order leaves the sheet fitted.
                p.fitToPage = false;
                return {};
            }
            default: unknown(name);
        }
    }

private:
    SheetRef s_;
};

// Font, Interior and Borders(i) of a range: each writes every cell of the range.
class RangePartObject : public BuiltinObject {
public:
    // The rectangle is copied, so the part goes on meaning the same cells however long the caller
    // keeps it.
    RangePartObject(SheetRef s, CellRect r) : s_(std::move(s)), r_(r) {}

protected:
    // Reads answer for the top left cell alone, whatever styles the other cells of the range have.
    const CellStyle& first() const { return s_.sheet->styleAt(r_.top, r_.left); }
    // Hands the change to the sheet for the whole rectangle. Callers convert and check their value
    // first, so that an error comes before any cell is touched.
    template <class Fn>
    void apply(Fn&& fn) {
        s_.sheet->applyStyle(r_, fn);
    }
    SheetRef s_;
    CellRect r_;
};

class FontObject final : public RangePartObject {
public:
    using RangePartObject::RangePartObject;
    std::string_view typeName() const override { return "Font"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::Name: {
                // A style holds the id of a font name, not the text, so a read has to go through
                // the name table.
                if (!put) return s_.sheet->styles().fontNames().at(first().fontName);
                const std::string n = value.toText();
                if (n.empty()) badValue(name, value);
                // Interned once, outside the change, so the cells of the range take the same id
                // and the table is not searched again for each of them.
                const auto id = s_.sheet->styles().fontNames().intern(n);
                apply([id](CellStyle& s) { s.fontName = id; });
                return {};
            }
            case M::Size: {
                if (!put) return first().fontSize;
                const double v = value.toNumber();
                // Sizes from 1 to 409 are accepted, fractions such as 10.5 included; NaN is
                // refused.
                if (!(v >= 1 && v <= 409)) badValue(name, value);
                apply([v](CellStyle& s) { s.fontSize = v; });
                return {};
            }
            case M::ColorIndex: {
                // 0 is the stored form of an automatic colour and is not a palette index, so the
                // caller gets the spreadsheet's constant in its place.
                if (!put) return first().fontColor ? first().fontColor : xl::kAutomatic;
                const auto c = toColorIndex(name, value, xl::kAutomatic);
                apply([c](CellStyle& s) { s.fontColor = c; });
                return {};
            }
            default: unknown(name);
        }
    }
};

class InteriorObject final : public RangePartObject {
public:
    using RangePartObject::RangePartObject;
    std::string_view typeName() const override { return "Interior"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        if (m != M::ColorIndex) unknown(name);
        // Here the stored 0 means no fill, hence xlNone and not the automatic constant that Font
        // reports.
        if (kind != CallKind::Put) return first().fillColor ? first().fillColor : xl::kNone;
        const auto c = toColorIndex(name, value, xl::kNone);
        apply([c](CellStyle& s) { s.fillColor = c; });
        return {};
    }
};

class BorderObject final : public RangePartObject {
public:
    // `edge` is a position in CellStyle::borders and counts from 0; RangeObject has already
    // brought it down from the caller's 1 to 4.
    BorderObject(SheetRef s, CellRect r, int edge)
        : RangePartObject(std::move(s), r), edge_(edge) {}
    std::string_view typeName() const override { return "Border"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        const auto e = static_cast<std::size_t>(edge_);
        const bool put = kind == CallKind::Put;
        if (m == M::LineStyle) {
            if (!put) return first().borders[e].lineStyle;
            const int style = toLineStyle(value);
            // Capturing by reference is enough as long as the change is run within this call; `e`
            // and `style` end with it.
            apply([&](CellStyle& s) { s.borders[e].setLineStyle(style); });
            return {};
        }
        if (m == M::Weight) {
            if (!put) return first().borders[e].weight;
            const int w = toBorderWeight(value);
            apply([&](CellStyle& s) { s.borders[e].setWeight(w); });
            return {};
        }
        unknown(name);
    }

private:
    int edge_;
};

class RangeObject final : public BuiltinObject {
public:
    RangeObject(SheetRef s, CellRect r) : s_(std::move(s)), r_(r) {}
    std::string_view typeName() const override { return "Range"; }
    // This and rect() let the sheet's Range and the page breaks take a range as an argument: they
    // compare sheets first and then use the rectangle.
    const SheetRef& sheet() const { return s_; }
    const CellRect& rect() const { return r_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant& value) override {
        engine::Worksheet& ws = *s_.sheet;
        const bool put = kind == CallKind::Put;
        // Style reads below answer from this top left cell, while writes cover the whole
        // rectangle. On a mixed range a read therefore says nothing about the other cells.
        const CellStyle& first = ws.styleAt(r_.top, r_.left);
        // Wraps applyStyle with an empty result, so a setter can store its value and leave the
        // switch in a single return.
        auto style = [&](auto&& fn) -> Variant {
            ws.applyStyle(r_, fn);
            return {};
        };
        switch (m) {
            case M::Value:
                if (put) return putValue(value);
                return cellVariant(ws.value(r_.top, r_.left));
            case M::Formula:
                if (put) return putValue(value);
                // A cell without a formula answers with its value as text, so the caller gets text
                // in either case, and an empty cell takes the same route.
                if (auto f = ws.formula(r_.top, r_.left); !f.empty()) return f;
                return cellVariant(ws.value(r_.top, r_.left)).toText();
            case M::Text:
                if (put) readOnly(name);
                return ws.displayText(r_.top, r_.left);
            case M::NumberFormatLocal:
            case M::NumberFormat: {
                if (!put) {
                    // Format 0 is the built-in general format, the one whose name depends on the
                    // member asked: "G/標準" for NumberFormatLocal, "General" for NumberFormat. Any
                    // other format gives the same text for both.
                    if (first.numberFormat == 0)
                        return m == M::NumberFormatLocal ? "G/標準" : "General";
                    return ws.styles().numberFormat(first.numberFormat);
                }
                // The text is turned into an id once and the cells share that id. Both members
                // write through this path alike.
                const auto id = ws.styles().numberFormatId(value.toText());
                return style([id](CellStyle& s) { s.numberFormat = id; });
            }
            case M::MergeCells:
                // Asks about the whole rectangle, unlike the style members, which look at the
                // first cell.
                if (!put) return ws.isMerged(r_);
                if (value.toBool())
                    ws.merge(r_);
                else
                    ws.unmerge(r_);
                return {};
            case M::ShrinkToFit: {
                if (!put) return first.shrinkToFit;
                const bool on = value.toBool();
                return style([on](CellStyle& s) { s.shrinkToFit = on; });
            }
            case M::HorizontalAlignment: {
                if (!put) return fromHAlign(first.horizontal);
                const auto h = toHAlign(value);
                return style([h](CellStyle& s) { s.horizontal = h; });
            }
            case M::VerticalAlignment: {
                if (!put) return fromVAlign(first.vertical);
                const auto v = toVAlign(value);
                return style([v](CellStyle& s) { s.vertical = v; });
            }
            case M::RowHeight:
                // Reads the top row only, but a write sets each row from top to bottom. A range
                // over rows 2 to 4 thus reports row 2 and changes three rows.
                if (!put) return ws.rowHeight(r_.top);
                ws.setRowHeight(r_.top, r_.bottom, value.toNumber());
                return {};
            case M::ColumnWidth:
                // Widths are read from the sheet in pixels and converted to characters, the unit
                // that callers also use when they set one. The write covers each column of the
                // range.
                if (!put) return engine::geometry::columnCharacters(ws.columnPixels(r_.left));
                ws.setColumnWidth(r_.left, r_.right, value.toNumber());
                return {};
            case M::Left:
                if (put) readOnly(name);
                // The position comes from the range's first column, so its width does not matter;
                // Top does the same with the first row.
                return ws.columnLeft(r_.left);
            case M::Top:
                if (put) readOnly(name);
                return ws.rowTop(r_.top);
            case M::Font: return ObjectPtr(std::make_shared<FontObject>(s_, r_));
            case M::Interior: return ObjectPtr(std::make_shared<InteriorObject>(s_, r_));
            case M::Borders: {
                const int i = wholeNumber(name, arg(args, 0, name));
                // Callers count borders from 1 and the styles from 0, so Borders(3), the top edge,
                // becomes index 2. The check keeps the later array access within the four edges.
                if (i < 1 || i > 4)
                    throw Error("Borders(" + std::to_string(i) +
                                ") には対応していません (border index must be 1 left, 2 right, "
                                "3 top or 4 bottom)");
                return ObjectPtr(std::make_shared<BorderObject>(s_, r_, i - 1));
            }
            default: unknown(name);
        }
    }

private:
    // Shared by Value and Formula. The kind of the Variant picks the setter, so a date is stored
    // as a date and not as a plain number, and the value goes to the whole rectangle.
    Variant putValue(const Variant& v) {
        engine::Worksheet& ws = *s_.sheet;
        // An empty value is a request to clear and has to be handled before the typed setters; a
        // kind not listed, such as an object, is refused at the end.
        if (v.isEmpty())
            ws.clearContents(r_);
        else if (v.isBool())
            ws.setBoolean(r_, v.toBool());
        else if (v.isNumber())
            ws.setNumber(r_, v.toNumber());
        else if (v.isDate())
            ws.setDate(r_, v.toNumber());
        else if (v.isText())
            ws.setText(r_, v.toText());
        else
            badValue("Value", v);
        return {};
    }

    SheetRef s_;
    CellRect r_;
};

Variant HPageBreaksObject::dispatch(CallKind, M m, std::string_view name,
                                    std::span<const Variant> args, const Variant&) {
    if (m == M::Count) return static_cast<double>(s_.sheet->rowBreaks().size());
    if (m != M::Add) unknown(name);
    // The cast yields null for an object that is not a range, so the test below covers a wrong
    // kind and a wrong sheet together.
    const auto* range = dynamic_cast<const RangeObject*>(arg(args, 0, name).toObject().get());
    if (!range || range->sheet().sheet != s_.sheet)
        throw Error(
            "改ページの位置はこのシートのセル範囲で指定します (a range of this sheet is required)");
    // Of the range only its top row is used: rows 10 to 12 add a break at row 10.
    s_.sheet->addRowBreak(range->rect().top);
    return {};
}

class WorksheetObject final : public BuiltinObject {
public:
    explicit WorksheetObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "Worksheet"; }
    const SheetRef& sheet() const { return s_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant& value) override {
        switch (m) {
            case M::Name:
                if (kind != CallKind::Put) return s_.sheet->name();
                // The book does the renaming, not the sheet on its own; an engine error raised
                // there reaches the caller through invoke.
                s_.book->renameSheet(*s_.sheet, value.toText());
                return {};
            case M::Select:
            case M::Activate: s_.book->activate(*s_.sheet); return {};
            case M::Range: {
                CellRect r = rectOf(arg(args, 0, name));
                // With two arguments the result is the rectangle around both corners, in whichever
                // order they are given: "D5" with "B2" also gives B2:D5.
                if (args.size() > 1) r = engine::boundingRect(r, rectOf(args[1]));
                return range(r);
            }
            case M::Cells: {
                const int row = wholeNumber(name, arg(args, 0, name));
                const int col = wholeNumber(name, arg(args, 1, name));
                // Both numbers count from 1 and may equal the sheet's maximum. Row 0 or column 0
                // gets this error, which repeats the numbers asked for.
                if (row < 1 || row > engine::kMaxRows || col < 1 || col > engine::kMaxColumns)
                    throw Error("Cells(" + std::to_string(row) + ", " + std::to_string(col) +
                                ") はシートの外です (outside the sheet)");
                return range(engine::cellRect(row, col));
            }
            case M::Columns: {
                const Variant& a = arg(args, 0, name);
                int col = 0;
                if (a.isText()) {
                    // "C" is doubled to "C:C", a whole-column reference, and its left edge gives
                    // column 3, the same as the number 3 would.
                    const CellRect r = engine::parseRangeRef(a.toText() + ":" + a.toText());
                    col = r.left;
                } else {
                    col = wholeNumber(name, a);
                }
                if (col < 1 || col > engine::kMaxColumns)
                    throw Error("列 " + std::to_string(col) +
                                " はシートの外です (outside the sheet)");
                // The rectangle runs from row 1 to the last row of the sheet, so a whole column is
                // an ordinary range to the code that receives it.
                return range({1, col, engine::kMaxRows, col});
            }
            case M::PageSetup: return ObjectPtr(std::make_shared<PageSetupObject>(s_));
            case M::HPageBreaks: return ObjectPtr(std::make_shared<HPageBreaksObject>(s_));
            case M::Shapes: return ObjectPtr(std::make_shared<ShapesObject>(s_));
            default: unknown(name);
        }
    }

private:
    // Accepts reference text or a Range object. The sheets are compared by pointer, so a range
    // with the same address on another sheet is refused and not quietly applied to this one.
    CellRect rectOf(const Variant& v) const {
        if (v.isObject()) {
            const auto* r = dynamic_cast<const RangeObject*>(v.toObject().get());
            if (!r || r->sheet().sheet != s_.sheet)
                throw Error("このシートのセル範囲が必要です (a range of this sheet is required)");
            return r->rect();
        }
        return engine::parseRangeRef(v.toText());
    }
    Variant range(const CellRect& r) const {
        return ObjectPtr(std::make_shared<RangeObject>(s_, r));
    }
    SheetRef s_;
};

class SheetsObject final : public BuiltinObject {
public:
    explicit SheetsObject(std::shared_ptr<engine::Workbook> b) : book_(std::move(b)) {}
    std::string_view typeName() const override { return "Sheets"; }

    // Static so that a workbook can answer Sheets("Name") directly, without making a collection
    // object first. The sheet returned is paired with its book, which the new object then keeps
    // alive.
    static Variant item(const std::shared_ptr<engine::Workbook>& book, const Variant& key) {
        // Text is taken as a sheet name and anything else as a number, so the text "2" looks for a
        // sheet of that name and not for the second one.
        auto sheet =
            key.isText() ? book->sheet(key.toText()) : book->sheet(wholeNumber("Item", key));
        return ObjectPtr(std::make_shared<WorksheetObject>(SheetRef{book, sheet}));
    }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Count: return book_->sheetCount();
            case M::Add:
                // The book chooses the place, in front of the active sheet; arguments to Add are
                // not looked at.
                return ObjectPtr(std::make_shared<WorksheetObject>(
                    SheetRef{book_, book_->addSheetBeforeActive()}));
            case M::Item: return item(book_, arg(args, 0, name));
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Workbook> book_;
};

class WorkbookObject final : public BuiltinObject {
public:
    explicit WorkbookObject(std::shared_ptr<engine::Workbook> b) : book_(std::move(b)) {}
    std::string_view typeName() const override { return "Workbook"; }
    const std::shared_ptr<engine::Workbook>& book() const { return book_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Name:
                if (kind == CallKind::Put) readOnly(name);
                return book_->name();
            case M::Sheets:
            case M::Worksheets:
                // Sheets with an argument means one sheet, and without an argument the collection,
                // so Sheets(1) and Sheets.Item(1) end in the same lookup.
                if (!args.empty()) return SheetsObject::item(book_, args[0]);
                return ObjectPtr(std::make_shared<SheetsObject>(book_));
            case M::SaveAs: book_->saveAs(arg(args, 0, name).toText()); return {};
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Workbook> book_;
};

class WorkbooksObject final : public BuiltinObject {
public:
    explicit WorkbooksObject(std::shared_ptr<engine::Application> a) : app_(std::move(a)) {}
    std::string_view typeName() const override { return "Workbooks"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Count: return static_cast<double>(app_->workbooks().size());
            // The application holds the new book as well as this object, so it is counted by Count
            // and does not depend on the caller's reference.
            case M::Add: return ObjectPtr(std::make_shared<WorkbookObject>(app_->addWorkbook()));
            case M::Open:
                throw Error("「" + arg(args, 0, name).toText() +
                            "」を開けません: ブックの読み込みはまだできません "
                            "(opening workbooks is not available yet)");
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Application> app_;
};

class ApplicationObject final : public BuiltinObject {
public:
    explicit ApplicationObject(std::shared_ptr<engine::Application> a) : app_(std::move(a)) {}
    std::string_view typeName() const override { return "Application"; }
    // Gives builtinModel the engine object behind this wrapper; WorkbookObject::book and
    // WorksheetObject::sheet serve the same purpose.
    const std::shared_ptr<engine::Application>& app() const { return app_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::Visible:
                if (!put) return app_->visible();
                app_->setVisible(value.toBool());
                return {};
            case M::SheetsInNewWorkbook:
                if (!put) return app_->sheetsInNewWorkbook();
                // A fractional number is refused here, before the application sees it; further
                // limits on the count are left to setSheetsInNewWorkbook.
                app_->setSheetsInNewWorkbook(wholeNumber(name, value));
                return {};
            case M::Workbooks: return ObjectPtr(std::make_shared<WorkbooksObject>(app_));
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Application> app_;
};

// The list is a local static, created on first use, so a listener can be registered even while
// other files' globals are still being initialized.
std::vector<std::function<void(const std::shared_ptr<engine::Application>&)>>& creationListeners() {
    static std::vector<std::function<void(const std::shared_ptr<engine::Application>&)>> list;
    return list;
}
}  // namespace

EngineFactory builtinEngine() {
    // Each call of the factory makes an application of its own, and nothing is shared between two
    // of them except the list of listeners.
    return [] {
        auto app = std::make_shared<engine::Application>();
        // Listeners run in the order they were registered and before the caller gets the object,
        // so they see the application before any script has used it. If one throws, no object is
        // returned.
        for (auto& listener : creationListeners()) listener(app);
        return ObjectPtr(std::make_shared<ApplicationObject>(app));
    };
}

void onBuiltinApplicationCreated(
    std::function<void(const std::shared_ptr<engine::Application>&)> f) {
    // Only applications created from now on are reported, and nothing removes a listener again, so
    // whatever it captures has to stay valid for the rest of the program. A listener must not
    // register another while it runs, as growing the list would upset the loop in the factory.
    creationListeners().push_back(std::move(f));
}

// Returns null when the wrapper holds an object that is not this engine's, for instance one from a
// different EngineFactory, so callers have to test the result. The pointer returned shares
// ownership of the model.
std::shared_ptr<engine::Application> builtinModel(const Application& app) {
    auto* o = dynamic_cast<ApplicationObject*>(app.object().get());
    return o ? o->app() : nullptr;
}

std::shared_ptr<engine::Workbook> builtinModel(const Workbook& wb) {
    auto* o = dynamic_cast<WorkbookObject*>(wb.object().get());
    return o ? o->book() : nullptr;
}

std::shared_ptr<engine::Worksheet> builtinModel(const Worksheet& ws) {
    // Only a WorksheetObject matches; from its book and sheet pair just the sheet is returned, so
    // the caller's pointer does not by itself keep the book alive.
    auto* o = dynamic_cast<WorksheetObject*>(ws.object().get());
    return o ? o->sheet().sheet : nullptr;
}

}  // namespace automation
