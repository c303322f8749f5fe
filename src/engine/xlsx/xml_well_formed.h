// Whether a text is one well-formed XML document, checked as it streams through a parser
// that builds nothing: the custom XML of many thousands of bars was checked by building
// its whole document, three times the text's size.
#pragma once

#include <string>
#include <string_view>

namespace engine::xlsx {

// "" for a well-formed document with a root element; otherwise why not, with the line.
std::string xmlWellFormedFault(std::string_view text);

}  // namespace engine::xlsx
