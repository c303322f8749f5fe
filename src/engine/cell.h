// One cell: its value (number, text, boolean, or a formula with its cached result)
// and its style number.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <string>

namespace engine {

enum class ValueKind : std::uint8_t { Empty, Number, Text, Boolean };

// A value as read: a number, text or boolean; `isDate` when the cell's format shows a date.
struct CellValue {
    ValueKind kind = ValueKind::Empty;
    double number = 0;
    std::string text;
    bool isDate = false;
};

struct Cell {
    ValueKind kind = ValueKind::Empty;  // for a formula: the kind of its cached result
    bool hasFormula = false;
    // Read from a file with details the model does not hold (a shared or array formula,
    // rich text, an error value): the reader keeps the cell's XML, written back as long
    // as the value stays as read. A new value clears it; a new style does not.
    bool kept = false;
    std::uint32_t style = 0;
    double number = 0;    // Number, Boolean (0/1), or the formula's cached number
    std::string text;     // Text, or the formula's cached text
    std::string formula;  // without the leading '='

    bool isBlank() const { return kind == ValueKind::Empty && !hasFormula; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace engine
