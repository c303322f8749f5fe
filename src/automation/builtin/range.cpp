// Range and its parts Font, Interior and Borders(i): values and formats of cells. A part
// writes every cell of its range.
#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "automation/builtin/recycler.h"
#include "core/xl_constants.h"
#include "engine/geometry.h"

namespace automation::builtin {

namespace {
// Answers late-bound calls on a rectangle of cells and on its font, fill and border parts. Each
// object holds its own SheetRef and rectangle, with no cached values, so a handle kept by a caller
// sees later edits of the sheet. Reads of values and styles answer from the top-left cell even
// when the cells differ, while writes cover the whole rectangle. RangeObject makes the parts on
// request and gives them its sheet and rectangle; they then work without it. Values are converted
// and checked before the sheet is written, so a refused one changes no cell.
class RangePartObject : public BuiltinObject {
public:
    RangePartObject(SheetRef s, CellRect r) : s_(std::move(s)), r_(r) {}

protected:
    // The top-left cell stands for the range: with A1 at size 10 and B1 at size 12, a read over
    // A1:B1 gives 10.
    const CellStyle& first() const { return s_.sheet->styleAt(r_.top, r_.left); }
    // The callback edits one CellStyle in place and should set just its own field, since the cells
    // of the range may differ in the others.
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
        // Any kind other than Put is answered as a read, and the passed value is then ignored.
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::Name: {
                // A style stores an id into the workbook's table of font names, not the name, so
                // reading goes back through that table.
                if (!put) return s_.sheet->styles().fontNames().at(first().fontName);
                const std::string n = value.toText();
                if (n.empty()) badValue(name, value);
                // Interned once before the cells are visited, so the callback only copies an id.
                const auto id = s_.sheet->styles().fontNames().intern(n);
                apply([id](CellStyle& s) { s.fontName = id; });
                return {};
            }
            case M::Size: {
                if (!put) return first().fontSize;
                const double v = value.toNumber();
                // Written as a negated range test so that NaN, which fails both comparisons, is
                // refused too. 1 and 409 are themselves allowed.
                if (!(v >= 1 && v <= 409)) badValue(name, value);
                apply([v](CellStyle& s) { s.fontSize = v; });
                return {};
            }
            case M::ColorIndex: {
                // 0 in the style means that no palette colour is set, and it is reported as
                // kAutomatic. Writing kAutomatic stores 0 again, so a value read from one range
                // can be written to another.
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
        // The same 0 as in a font's colour, but an unset fill is reported as kNone, which is also
        // the constant the write below accepts for it.
        if (kind != CallKind::Put) return first().fillColor ? first().fillColor : xl::kNone;
        const auto c = toColorIndex(name, value, xl::kNone);
        apply([c](CellStyle& s) { s.fillColor = c; });
        return {};
    }
};

class BorderObject final : public RangePartObject {
public:
    BorderObject(SheetRef s, CellRect r, int edge)
        : RangePartObject(std::move(s), r), edge_(edge) {}
    std::string_view typeName() const override { return "Border"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        // Already counted from 0: RangeObject has checked the index and subtracted 1 before making
        // this object, so it is used on the borders without another test.
        const auto e = static_cast<std::size_t>(edge_);
        const bool put = kind == CallKind::Put;
        if (m == M::LineStyle) {
            if (!put) return first().borders[e].lineStyle;
            const int style = toLineStyle(value);
            // Goes through the border's setter rather than its field, as Weight does below, so any
            // link between style and weight stays in one place.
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
    // Index into CellStyle::borders: 0 left, 1 right, 2 top, 3 bottom.
    int edge_;
};

class RangeObject final : public BuiltinObject {
public:
    RangeObject(SheetRef s, CellRect r) : s_(std::move(s)), r_(r) {}
    std::string_view typeName() const override { return "Range"; }
    // Read by rangeOn, which needs the sheet's identity and the rectangle of a range passed as an
    // argument.
    const SheetRef& sheet() const { return s_; }
    const CellRect& rect() const { return r_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant& value) override {
        engine::Worksheet& ws = *s_.sheet;
        const bool put = kind == CallKind::Put;
        // A reference to the top-left cell's style, meant for the reads. Don't use it after a
        // write in the same call, since the write may change or replace that style.
        const CellStyle& first = ws.styleAt(r_.top, r_.left);
        // Writes one style field over the range and returns an empty Variant, so that a Put case
        // can end with it.
        auto style = [&](auto&& fn) -> Variant {
            ws.applyStyle(r_, fn);
            return {};
        };
        switch (m) {
            case M::Value:
                if (put) return putValue(value);
                return cellVariant(ws.value(r_.top, r_.left));
            case M::Formula:
                // A write to Formula takes the same path as one to Value, so the type of the
                // variant decides what is stored, not the member used.
                if (put) return putValue(value);
                // A cell without a formula answers with its value as text, so this member reads as
                // text in both cases, unlike Value.
                if (auto f = ws.formula(r_.top, r_.left); !f.empty()) return f;
                return cellVariant(ws.value(r_.top, r_.left)).toText();
            case M::Text:
                if (put) readOnly(name);
                return ws.displayText(r_.top, r_.left);
            case M::NumberFormatLocal:
            case M::NumberFormat: {
                if (!put) {
                    // Format id 0 is the general format, the one whose name differs between the
                    // two members. Other ids give the same format text for both.
                    if (first.numberFormat == 0)
                        return m == M::NumberFormatLocal ? "G/標準" : "General";
                    return ws.styles().numberFormat(first.numberFormat);
                }
                const auto id = ws.styles().numberFormatId(value.toText());
                return style([id](CellStyle& s) { s.numberFormat = id; });
            }
            case M::MergeCells:
                // Asked of the whole rectangle, not of its first cell as the style reads are.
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
                // Reads the top row alone, but the write sets every row from top to bottom.
                // ColumnWidth does the same with the leftmost column and all columns of the range.
                if (!put) return ws.rowHeight(r_.top);
                ws.setRowHeight(r_.top, r_.bottom, value.toNumber());
                return {};
            case M::ColumnWidth:
                if (!put)
                    return engine::geometry::columnCharacters(ws.columnPixels(r_.left),
                                                              ws.metrics().digitPx);
                ws.setColumnWidth(r_.left, r_.right, value.toNumber());
                return {};
            case M::Left:
                if (put) readOnly(name);
                return ws.columnLeft(r_.left);
            case M::Top:
                if (put) readOnly(name);
                return ws.rowTop(r_.top);
            case M::Font:
                // Each request makes a new part object. Recycler lets it take the block of one
                // freed earlier on this thread, so chains such as Range.Font.Size rarely reach the
                // heap.
                return ObjectPtr(std::allocate_shared<FontObject>(Recycler<FontObject>(), s_, r_));
            case M::Interior:
                return ObjectPtr(
                    std::allocate_shared<InteriorObject>(Recycler<InteriorObject>(), s_, r_));
            case M::Borders: {
                const int i = wholeNumber(name, arg(args, 0, name));
                // The index is checked here because BorderObject indexes with it directly.
                // Borders(4) becomes edge 3, the bottom one; Borders(5) throws.
                if (i < xl::kEdgeLeft || i > xl::kEdgeBottom)
                    throw Error("Borders(" + std::to_string(i) +
                                ") には対応していません (border index must be 1 left, 2 right, "
                                "3 top or 4 bottom)");
                return ObjectPtr(
                    std::allocate_shared<BorderObject>(Recycler<BorderObject>(), s_, r_, i - 1));
            }
            default: unknown(name);
        }
    }

private:
    // Picks the sheet's setter by the variant's type; each setter fills the whole range. The order
    // matters where a variant answers to two tests: literal text is asked for before text, so it
    // reaches setLiteralText and not setText. A type with no setter, such as an object, is refused
    // under the name Value, also when it came through Formula.
    Variant putValue(const Variant& v) {
        engine::Worksheet& ws = *s_.sheet;
        if (v.isEmpty())
            ws.clearContents(r_);
        else if (v.isBool())
            ws.setBoolean(r_, v.toBool());
        else if (v.isNumber())
            ws.setNumber(r_, v.toNumber());
        else if (v.isDate())
            ws.setDate(r_, v.toNumber());
        else if (v.isLiteralText())
            ws.setLiteralText(r_, v.toText());
        else if (v.isText())
            ws.setText(r_, v.toText());
        else
            badValue("Value", v);
        return {};
    }

    SheetRef s_;
    CellRect r_;
};
}  // namespace

// The object and its reference count share one block from Recycler, which keeps per-cell Range
// objects cheap. The rectangle is taken as given, so callers check its bounds first.
ObjectPtr makeRange(SheetRef sheet, const CellRect& cells) {
    return std::allocate_shared<RangeObject>(Recycler<RangeObject>(), std::move(sheet), cells);
}

// Gives the rectangle of a Range argument, or nothing for a variant without an object, an object
// of another kind or a range of another sheet. Sheets are compared by address, so a sheet of the
// same name in another workbook does not match. Callers turn the empty result into an error of
// their own.
std::optional<CellRect> rangeOn(const Variant& v, const engine::Worksheet& sheet) {
    if (!v.isObject()) return std::nullopt;
    const auto* r = dynamic_cast<const RangeObject*>(v.toObject().get());
    if (!r || r->sheet().sheet.get() != &sheet) return std::nullopt;
    return r->rect();
}

}  // namespace automation::builtin
