// One cell: its value (number, text, boolean, or a formula with its cached result)
// and its style number.
#pragma once

#include "engine/visibility.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

enum class ValueKind : std::uint8_t { Empty, Number, Text, Boolean };

// A value as read: a number, text or boolean; `isDate` when the cell's format shows a date.
struct CellValue {
    ValueKind kind = ValueKind::Empty;
    double number = 0;
    std::string text;
    bool isDate = false;
};

// A cell's text or formula, held out of line and shared: most cells have neither and every
// cell carries both fields, so an empty one costs a pointer instead of a whole string (a
// chart's sheet holds thousands of formatted empty cells); a text many cells hold (a shared
// string read from a file, cells copied) is held once, immutable, with a count of holders.
class OutOfLineText {
public:
    OutOfLineText() = default;
    OutOfLineText(const OutOfLineText& o) : block_(o.block_) { hold(); }
    OutOfLineText(OutOfLineText&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    OutOfLineText& operator=(const OutOfLineText& o) {
        OutOfLineText copy(o);
        std::swap(block_, copy.block_);
        return *this;
    }
    OutOfLineText& operator=(OutOfLineText&& o) noexcept {
        std::swap(block_, o.block_);
        return *this;
    }
    OutOfLineText& operator=(std::string s) {
        OutOfLineText made;
        if (!s.empty()) made.block_ = new Block{{1}, std::move(s)};
        std::swap(block_, made.block_);
        return *this;
    }
    ~OutOfLineText() { release(); }

    const std::string& str() const {
        static const std::string none;
        return block_ ? block_->text : none;
    }
    bool empty() const { return !block_; }
    friend bool operator==(const OutOfLineText& a, const OutOfLineText& b) {
        return a.block_ == b.block_ || a.str() == b.str();
    }

private:
    struct Block {
        std::atomic<std::uint32_t> holders;
        const std::string text;
    };
    void hold() const {
        if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void release() {
        if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }
    Block* block_ = nullptr;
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
