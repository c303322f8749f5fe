// The formulas the engine computes the moment they are written: TEXT(ref,"fmt"), a
// plain reference, a text or number literal. Others are kept with their cached result.
#pragma once

#include "engine/visibility.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/cell.h"

namespace engine {

struct CellAddress {
    int row = 0;
    int col = 0;
};

struct FormulaResult {
    ValueKind kind = ValueKind::Empty;
    double number = 0;
    std::string text;
    std::vector<CellAddress> references;
};

using CellReader = std::function<CellValue(int row, int col)>;

// `formula` is without '='. nullopt: the engine cannot compute it.
std::optional<FormulaResult> evaluateFormula(std::string_view formula, const CellReader& read);

// `formula` as it reads when copied `rows` down and `cols` right: relative references
// move, $-anchored parts stay, a reference moved off the sheet becomes #REF!. Texts in
// quotes, sheet names and function names are left alone. (A shared formula of a file
// gives each of its cells the first cell's formula moved this way.)
std::string shiftFormula(std::string_view formula, int rows, int cols);

// Whether `formula` may read cells of another sheet: it names a sheet (Sheet2!A1), a table
// ([...]) or an external book, or builds its reference from text (INDIRECT). Defined
// names are not looked into: the caller counts them itself.
bool mayReadOtherSheets(std::string_view formula);

}  // namespace engine
