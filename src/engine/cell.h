// One cell: its value (number, text, boolean, or a formula with its cached result)
// and its style number.
#pragma once

#include "engine/visibility.h"

#include <cstdint>
#include <memory>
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

// A cell's text or formula, held out of line: most cells have neither and every cell
// carries both fields, so an empty one costs a pointer instead of a whole string (a
// chart's sheet holds thousands of formatted empty cells).
class OutOfLineText {
public:
    OutOfLineText() = default;
    OutOfLineText(const OutOfLineText& o)
        : text_(o.text_ ? std::make_unique<std::string>(*o.text_) : nullptr) {}
    OutOfLineText(OutOfLineText&&) noexcept = default;
    OutOfLineText& operator=(const OutOfLineText& o) {
        if (this != &o) text_ = o.text_ ? std::make_unique<std::string>(*o.text_) : nullptr;
        return *this;
    }
    OutOfLineText& operator=(OutOfLineText&&) noexcept = default;
    OutOfLineText& operator=(std::string s) {
        text_ = s.empty() ? nullptr : std::make_unique<std::string>(std::move(s));
        return *this;
    }
    const std::string& str() const {
        static const std::string none;
        return text_ ? *text_ : none;
    }
    bool empty() const { return !text_; }
    friend bool operator==(const OutOfLineText& a, const OutOfLineText& b) {
        return a.str() == b.str();
    }

private:
    std::unique_ptr<std::string> text_;
};

struct Cell {
    ValueKind kind = ValueKind::Empty;  // for a formula: the kind of its cached result
    bool hasFormula = false;
    // Read from a file with details the model does not hold (a shared or array formula,
    // rich text, an error value): the reader keeps the cell's XML, written back as long
    // as the value stays as read. A new value clears it; a new style does not.
    bool kept = false;
    std::uint32_t style = 0;
    double number = 0;      // Number, Boolean (0/1), or the formula's cached number
    OutOfLineText text;     // Text, or the formula's cached text
    OutOfLineText formula;  // without the leading '='

    bool isBlank() const { return kind == ValueKind::Empty && !hasFormula; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace engine
