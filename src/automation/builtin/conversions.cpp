// The spreadsheet's numbers for the engine's formats, both ways.
#include "automation/builtin/conversions.h"

#include <cmath>

#include "core/day_serial.h"
#include "core/palette.h"
#include "core/xl_constants.h"

namespace automation::builtin {

// Translates between the spreadsheet's numbers and the engine's enums, palette indexes and cell
// values. The functions that take a Variant narrow it with wholeNumber first and then match it
// against the accepted numbers; what does not match ends in badValue, which throws with the
// member's name. The from functions and cellVariant do the reverse for reads.
[[noreturn]] void badValue(std::string_view member, const Variant& v) {
    throw Error(std::string(member) + " に " + v.literal() + " は設定できません (invalid value)");
}

int wholeNumber(std::string_view member, const Variant& v) {
    const double d = v.toNumber();
    // NaN fails the first comparison and infinity the second. The 2e9 limit lies below the largest
    // 32-bit int, 2147483647, so the cast cannot overflow.
    if (d != std::floor(d) || std::fabs(d) > 2e9) badValue(member, v);
    return static_cast<int>(d);
}

engine::HAlign toHAlign(const Variant& v) {
    switch (wholeNumber("HorizontalAlignment", v)) {
        case xl::kHAlignGeneral: return engine::HAlign::General;
        // Two numbers are accepted for one alignment, here and in the cases with paired labels;
        // fromHAlign gives back the negative one, so a sheet set with the first number reads as
        // -4131.
        case xl::kHAlignLeft:
        case -4131: return engine::HAlign::Left;
        case xl::kHAlignCenter:
        case -4108: return engine::HAlign::Center;
        case xl::kHAlignRight:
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

int fromHAlign(engine::HAlign h) {
    // Indexed by the enumerator's position, so the table must keep the order of engine::HAlign; an
    // enumerator inserted in the middle would shift the answers after it.
    static constexpr int kValues[] = {1, -4131, -4108, -4152, 5, -4130, 7, -4117};
    return kValues[static_cast<int>(h)];
}

engine::VAlign toVAlign(const Variant& v) {
    switch (wholeNumber("VerticalAlignment", v)) {
        case xl::kVAlignTop:
        case -4160: return engine::VAlign::Top;
        case xl::kVAlignCenter:
        case -4108: return engine::VAlign::Center;
        case xl::kVAlignBottom:
        case -4107: return engine::VAlign::Bottom;
        case 4:
        case -4130: return engine::VAlign::Justify;
        case 5:
        case -4117: return engine::VAlign::Distributed;
        default: badValue("VerticalAlignment", v);
    }
}

int fromVAlign(engine::VAlign v) {
    // The same dependence on order holds for engine::VAlign.
    static constexpr int kValues[] = {-4160, -4108, -4107, -4130, -4117};
    return kValues[static_cast<int>(v)];
}

std::int16_t toColorIndex(std::string_view member, const Variant& v, int none) {
    const int i = wholeNumber(member, v);
    // Tested before the palette check, which would otherwise refuse the number for no colour. The
    // engine stores 0 for it, and the readers in range.cpp turn 0 back into the constant.
    if (i == none || i == 0) return 0;
    if (!core::isPaletteIndex(i)) badValue(member, v);
    return static_cast<std::int16_t>(i);
}

int toLineStyle(const Variant& v) {
    const int s = wholeNumber("LineStyle", v);
    // The number is passed on unchanged; the loop only decides whether it is a known style.
    for (int ok : {xl::kNone, xl::kContinuous, xl::kDash, xl::kDot, xl::kDouble, xl::kDashDot,
                   xl::kDashDotDot, xl::kLineStyle12, xl::kSlantDashDot})
        if (s == ok) return s;
    badValue("LineStyle", v);
}

int toBorderWeight(const Variant& v) {
    const int w = wholeNumber("Weight", v);
    if (w != xl::kHairline && w != xl::kThin && w != xl::kMedium && w != xl::kThick)
        badValue("Weight", v);
    return w;
}

Variant cellVariant(const engine::CellValue& v) {
    switch (v.kind) {
        case engine::ValueKind::Empty: return {};
        case engine::ValueKind::Text: return v.text;
        case engine::ValueKind::Boolean: return v.number != 0;
        case engine::ValueKind::Number:
            // A value beyond the days a date can show reads as the number it is.
            if (v.isDate && core::sheetDay(v.number)) return Date{v.number};
            return v.number;
    }
    return {};
}

}  // namespace automation::builtin
