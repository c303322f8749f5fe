// The check runs expat over the text in slices (its length is an int) with no handlers:
// well-formedness is all it reports.
#include "engine/xlsx/xml_well_formed.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace engine::xlsx {

std::string xmlWellFormedFault(std::string_view text) {
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                         XML_ParserFree);
    if (!parser) throw std::bad_alloc();
    constexpr std::size_t kSlice = std::size_t{1} << 24;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kSlice, text.size() - at);
        const bool last = at + n == text.size();
        if (XML_Parse(parser.get(), text.data() + at, static_cast<int>(n), last) != XML_STATUS_OK)
            return std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " (" +
                   std::to_string(XML_GetCurrentLineNumber(parser.get())) + " 行目)";
        at += n;
    } while (at < text.size());
    return {};
}

}  // namespace engine::xlsx
