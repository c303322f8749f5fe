// Values between the automation interface and the engine: the spreadsheet's numbers for
// alignments, colours, border styles and weights, and cell values as variants. A value
// the spreadsheet would refuse throws Error naming the member.
#pragma once

#include <cstdint>
#include <string_view>

#include "automation/variant.h"
#include "engine/cell.h"
#include "engine/style.h"

namespace automation::builtin {

[[noreturn]] void badValue(std::string_view member, const Variant& v);
int wholeNumber(std::string_view member, const Variant& v);

engine::HAlign toHAlign(const Variant& v);
int fromHAlign(engine::HAlign h);
engine::VAlign toVAlign(const Variant& v);
int fromVAlign(engine::VAlign v);
// Palette index 1..56, or 0 for `none` (xlNone / xlAutomatic) and 0.
std::int16_t toColorIndex(std::string_view member, const Variant& v, int none);
int toLineStyle(const Variant& v);
int toBorderWeight(const Variant& v);

Variant cellVariant(const engine::CellValue& v);

}  // namespace automation::builtin
