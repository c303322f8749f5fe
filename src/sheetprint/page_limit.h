// The most pages a print makes unless asked for more (tarvelo-cli pdf --max-pages): a sheet
// of millions of pages is refused with its count, not printed for hours. No Qt here.
#pragma once

#include <cstddef>

namespace sheetprint {

inline constexpr std::size_t kMaxPrintedPages = 1000;

}  // namespace sheetprint
