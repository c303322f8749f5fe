// How much memory reading one workbook may take: the growth of the process's resident memory
// since the read began, checked before each large part is parsed and as the cells are read,
// so that a workbook built to amplify itself is refused within seconds, before the machine swaps.
#pragma once

#include "engine/visibility.h"

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace engine::xlsx {

// A part's parsed document takes several times the part's size (small elements, a node of
// tens of bytes each): what a parse is checked against before it begins.
inline constexpr std::size_t kDocumentBytesPerByte = 8;

// Custom XML data is read later by whoever knows it, into objects of its own: a bar's
// record takes about a kilobyte an element with its document. Charged when the workbook is
// opened, so that a tiny part of millions of elements is refused as a large sheet is.
inline constexpr std::size_t kObjectBytesPerCustomElement = 1024;

// What reading `xml` into objects is charged: its elements, counted by their start tags.
std::size_t customXmlCost(std::string_view xml);

// A read that would pass its budget.
class TooBig : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MemoryBudget {
public:
    // `bytes` of growth allowed from now.
    explicit MemoryBudget(std::size_t bytes = defaultBytes());
    // Throws TooBig when the growth so far and `more` still to come pass the budget.
    void check(std::size_t more = 0) const;
    std::size_t bytes() const { return bytes_; }

    // TARVELO_MEMORY_BUDGET_MB when set (a whole number of MiB, at least 1), else half the
    // machine's memory, at most 2 GiB.
    static std::size_t defaultBytes();

private:
    std::size_t start_;
    std::size_t bytes_;
};

}  // namespace engine::xlsx
