// Shapes, Shape, LineFormat (Line) and ColorFormat (Line.ForeColor): line shapes, each
// change made through Worksheet::updateShape.
#include <algorithm>
#include <cmath>
#include <functional>

#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "core/xl_constants.h"

namespace automation::builtin {

namespace {
// Shape, Line and ForeColor of one line shape, which may have been deleted meanwhile.
class ShapePartObject : public BuiltinObject {
public:
    // Holds the shape's id and not a pointer, so Shape, Line and ForeColor objects look the shape
    // up afresh at each use and notice when it has been deleted.
    ShapePartObject(SheetRef s, int id) : s_(std::move(s)), id_(id) {}

protected:
    // Throws when findShape returns null. The reference leads into the sheet's own shape, so it is
    // to be used at once and not after the shape is removed.
    const engine::LineShape& shape() const {
        const engine::LineShape* found = s_.sheet->findShape(id_);
        if (!found) throw Error("この図形は削除されています (the shape no longer exists)");
        return *found;
    }
    // The change has to run before this returns: ShapeObject hands in a lambda that refers to a
    // local string.
    void update(const std::function<void(engine::LineShape&)>& change) {
        s_.sheet->updateShape(id_, change);
    }
    SheetRef s_;
    int id_;
};

// RGB as automation gives it: red in the low byte.
std::uint32_t swapRedBlue(std::uint32_t c) {
    // Swapping the outer bytes is its own inverse, so reads and writes share it: 255, pure red to
    // automation, becomes 0xFF0000, and a second pass gives 255 again. Bits above the low 24 are
    // dropped.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

class ColorFormatObject final : public ShapePartObject {
public:
    using ShapePartObject::ShapePartObject;
    std::string_view typeName() const override { return "ColorFormat"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        if (m != M::RGB) unknown(name);
        if (kind != CallKind::Put) return static_cast<double>(swapRedBlue(shape().rgb));
        const double v = value.toNumber();
        // Checked before the cast, since converting a negative or too large double to an unsigned
        // integer is undefined. NaN differs from its own floor and is refused as well.
        if (v < 0 || v > 0xFFFFFF || v != std::floor(v)) badValue(name, value);
        const std::uint32_t rgb = swapRedBlue(static_cast<std::uint32_t>(v));
        update([rgb](engine::LineShape& s) { s.rgb = rgb; });
        return {};
    }
};

class LineFormatObject final : public ShapePartObject {
public:
    using ShapePartObject::ShapePartObject;
    std::string_view typeName() const override { return "LineFormat"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        // Looked up before the member is chosen, so a deleted shape is reported even for
        // ForeColor, which needs only the id.
        const engine::LineShape& line = shape();
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::ForeColor:
                if (put) readOnly(name);
                return ObjectPtr(std::make_shared<ColorFormatObject>(s_, id_));
            case M::Weight: {
                if (!put) return line.weight;
                const double w = value.toNumber();
                // Written as a negated range so that NaN fails too; 0 is refused and 1584 is the
                // largest weight accepted.
                if (!(w > 0 && w <= 1584)) badValue(name, value);
                update([w](engine::LineShape& s) { s.weight = w; });
                return {};
            }
            case M::BeginArrowheadStyle:
            case M::EndArrowheadStyle: {
                const bool begin = m == M::BeginArrowheadStyle;
                if (!put) return begin ? line.beginArrowhead : line.endArrowhead;
                const int style = wholeNumber(name, value);
                // The style has to be whole and lie between the two constants, both ends included.
                // The check comes before the update, so a refused value changes nothing.
                if (style < xl::kArrowheadNone || style > xl::kArrowheadOval) badValue(name, value);
                update([begin, style](engine::LineShape& s) {
                    (begin ? s.beginArrowhead : s.endArrowhead) = style;
                });
                return {};
            }
            default: unknown(name);
        }
    }
};

class ShapeObject final : public ShapePartObject {
public:
    using ShapePartObject::ShapePartObject;
    std::string_view typeName() const override { return "Shape"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        const engine::LineShape& line = shape();
        if (m == M::Line) return ObjectPtr(std::make_shared<LineFormatObject>(s_, id_));
        if (m == M::Delete) {
            s_.sheet->removeShape(id_);
            return {};
        }
        // The shape holds two end points and the box is derived from them. A line from (30, 10) to
        // (10, 40) has Left 10, Top 10, Width 20 and Height 30; HorizontalFlip is true and
        // VerticalFlip false, which keeps the direction that min and abs lose.
        if (m == M::Left || m == M::Top || m == M::Width || m == M::Height ||
            m == M::HorizontalFlip || m == M::VerticalFlip) {
            if (kind == CallKind::Put) readOnly(name);
            switch (m) {
                case M::Left: return std::min(line.x1, line.x2);
                case M::Top: return std::min(line.y1, line.y2);
                case M::Width: return std::abs(line.x2 - line.x1);
                case M::Height: return std::abs(line.y2 - line.y1);
                case M::HorizontalFlip: return line.x2 < line.x1;
                // Only VerticalFlip can reach the default, as the enclosing test lets no other
                // unlisted member in.
                default: return line.y2 < line.y1;
            }
        }
        if (m != M::Name) unknown(name);
        if (kind != CallKind::Put) return line.name;
        const std::string text = value.toText();
        update([&text](engine::LineShape& s) { s.name = text; });
        return {};
    }
};

class ShapesObject final : public BuiltinObject {
public:
    explicit ShapesObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "Shapes"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        if (m == M::Count) return static_cast<double>(s_.sheet->shapes().size());
        if (m == M::Item) {
            const auto& shapes = s_.sheet->shapes();
            const int i = wholeNumber(name, arg(args, 0, name));
            // Items count from 1: with three shapes, 1 to 3 are accepted and 3 reads position 2.
            // The object made keeps the shape's id, not its position.
            if (i < 1 || i > static_cast<int>(shapes.size())) badValue(name, args[0]);
            return ObjectPtr(
                std::make_shared<ShapeObject>(s_, shapes[static_cast<std::size_t>(i - 1)].id));
        }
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
