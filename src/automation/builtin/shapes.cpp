// Shapes, Shape, LineFormat (Line) and ColorFormat (Line.ForeColor): line shapes, each
// change made through Worksheet::updateShape.
#include <cmath>

#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "core/xl_constants.h"

namespace automation::builtin {

namespace {
const engine::LineShape& existing(const SheetRef& s, int id) {
    const engine::LineShape* shape = s.sheet->findShape(id);
    if (!shape) throw Error("この図形は削除されています (the shape no longer exists)");
    return *shape;
}

// RGB as automation gives it: red in the low byte.
std::uint32_t swapRedBlue(std::uint32_t c) {
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

class ColorFormatObject final : public BuiltinObject {
public:
    ColorFormatObject(SheetRef s, int id) : s_(std::move(s)), id_(id) {}
    std::string_view typeName() const override { return "ColorFormat"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        if (m != M::RGB) unknown(name);
        if (kind != CallKind::Put) return static_cast<double>(swapRedBlue(existing(s_, id_).rgb));
        const double v = value.toNumber();
        if (v < 0 || v > 0xFFFFFF || v != std::floor(v)) badValue(name, value);
        const std::uint32_t rgb = swapRedBlue(static_cast<std::uint32_t>(v));
        s_.sheet->updateShape(id_, [rgb](engine::LineShape& shape) { shape.rgb = rgb; });
        return {};
    }

private:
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
        const engine::LineShape& shape = existing(s_, id_);
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::ForeColor:
                if (put) readOnly(name);
                return ObjectPtr(std::make_shared<ColorFormatObject>(s_, id_));
            case M::Weight: {
                if (!put) return shape.weight;
                const double w = value.toNumber();
                if (!(w > 0 && w <= 1584)) badValue(name, value);
                s_.sheet->updateShape(id_, [w](engine::LineShape& s) { s.weight = w; });
                return {};
            }
            case M::BeginArrowheadStyle:
            case M::EndArrowheadStyle: {
                const bool begin = m == M::BeginArrowheadStyle;
                if (!put) return begin ? shape.beginArrowhead : shape.endArrowhead;
                const int style = wholeNumber(name, value);
                if (style < xl::kArrowheadNone || style > xl::kArrowheadOval) badValue(name, value);
                s_.sheet->updateShape(id_, [begin, style](engine::LineShape& s) {
                    (begin ? s.beginArrowhead : s.endArrowhead) = style;
                });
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
        const engine::LineShape& shape = existing(s_, id_);
        if (m == M::Line) return ObjectPtr(std::make_shared<LineFormatObject>(s_, id_));
        if (m != M::Name) unknown(name);
        if (kind != CallKind::Put) return shape.name;
        const std::string text = value.toText();
        s_.sheet->updateShape(id_, [&text](engine::LineShape& s) { s.name = text; });
        return {};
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
        const auto& shape =
            s_.sheet->addLine(arg(args, 0, name).toNumber(), arg(args, 1, name).toNumber(),
                              arg(args, 2, name).toNumber(), arg(args, 3, name).toNumber());
        return ObjectPtr(std::make_shared<ShapeObject>(s_, shape.id));
    }

private:
    SheetRef s_;
};
}  // namespace

ObjectPtr makeShapes(SheetRef sheet) { return std::make_shared<ShapesObject>(std::move(sheet)); }

}  // namespace automation::builtin
