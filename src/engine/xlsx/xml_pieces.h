// Finding where an element's content starts in a part's UTF-8 text and cutting it into
// pieces of whole child nodes, so that a large part (a sheet's rows) is parsed piece by piece.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::xlsx {

// A child of the document element with content: the document element's start tag, and
// where the child's content begins.
struct ChildStart {
    std::string_view rootTag;  // "<worksheet xmlns=...>"
    std::string_view rootName;
    std::size_t contentBegin = 0;
};

// The first child of the document element whose name, without a namespace prefix, is
// `localName`; nullopt when there is none, when it is empty (<x/>), or when the text before
// it cannot be walked as markup (the whole part's parse then says why).
std::optional<ChildStart> findChildStart(std::string_view xml, std::string_view localName);

// A piece of an element's content: it ends where a child node ends, or where the element's
// end tag begins (`last`).
struct Piece {
    std::size_t end = 0;
    bool last = false;
};
// The piece of the content that starts at `from` in `xml`: it ends at the first point past
// `from` + `size` where a child node of the content ends. Markup inside comments, CDATA
// and attribute values does not count. Text that cannot be walked as markup makes the
// rest of `xml` the last piece, for the parser to refuse.
Piece nextPiece(std::string_view xml, std::size_t from, std::size_t size);

}  // namespace engine::xlsx
