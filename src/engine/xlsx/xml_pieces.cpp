// A walk over XML markup that only tells tags apart and keeps their depth: what the XML
// parser checks (names, entities, characters) is left to it, piece by piece.
#include "engine/xlsx/xml_pieces.h"

namespace engine::xlsx {

namespace {
struct Markup {
    enum Kind { Open, Close, Empty, Other, Broken } kind = Broken;
    std::size_t end = 0;    // just past the markup
    std::string_view name;  // of a tag
};

// The markup at `at` (where xml[at] is '<').
Markup markupAt(std::string_view xml, std::size_t at) {
    const auto until = [&](std::size_t from, std::string_view end) {
        const auto found = xml.find(end, from);
        return found == std::string_view::npos ? Markup{}
                                               : Markup{Markup::Other, found + end.size(), {}};
    };
    const std::string_view rest = xml.substr(at);
    if (rest.starts_with("<!--")) return until(at + 4, "-->");
    if (rest.starts_with("<![CDATA[")) return until(at + 9, "]]>");
    if (rest.starts_with("<?")) return until(at + 2, "?>");
    if (rest.starts_with("<!")) return {};  // a document type: the parser refuses it
    const bool close = rest.starts_with("</");
    std::size_t p = at + (close ? 2 : 1);
    const std::size_t nameBegin = p;
    const auto endsName = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
    };
    while (p < xml.size() && !endsName(xml[p])) ++p;
    const std::string_view name = xml.substr(nameBegin, p - nameBegin);
    for (; p < xml.size(); ++p) {
        const char c = xml[p];
        if (c == '"' || c == '\'') {
            p = xml.find(c, p + 1);
            if (p == std::string_view::npos) return {};
        } else if (c == '>') {
            const Markup::Kind kind = close               ? Markup::Close
                                      : xml[p - 1] == '/' ? Markup::Empty
                                                          : Markup::Open;
            return {kind, p + 1, name};
        } else if (c == '<') {
            return {};
        }
    }
    return {};
}

std::string_view withoutPrefix(std::string_view name) {
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

std::optional<ChildStart> findChildStart(std::string_view xml, std::string_view localName) {
    int depth = 0;
    ChildStart found;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
        const Markup m = markupAt(xml, at);
        switch (m.kind) {
            case Markup::Broken: return std::nullopt;
            case Markup::Other: break;
            case Markup::Close:
                if (--depth < 1) return std::nullopt;
                break;
            case Markup::Empty:
                if (depth <= 1 && (depth == 0 || withoutPrefix(m.name) == localName))
                    return std::nullopt;
                break;
            case Markup::Open:
                if (depth == 0) {
                    found.rootTag = xml.substr(at, m.end - at);
                    found.rootName = m.name;
                } else if (depth == 1 && withoutPrefix(m.name) == localName) {
                    found.contentBegin = m.end;
                    return found;
                }
                ++depth;
                break;
        }
        at = m.end;
    }
    return std::nullopt;
}

namespace {
// The next '<' from `at`: the text between markup is short in a sheet (a number, a
// string's index), shorter than a call to find it.
std::size_t nextOpen(std::string_view xml, std::size_t at) {
    while (at < xml.size() && xml[at] != '<') ++at;
    return at < xml.size() ? at : std::string_view::npos;
}
}  // namespace

Piece nextPiece(std::string_view xml, std::size_t from, std::size_t size) {
    int depth = 0;
    for (std::size_t at = nextOpen(xml, from); at != std::string_view::npos;
         at = nextOpen(xml, at)) {
        const Markup m = markupAt(xml, at);
        if (m.kind == Markup::Broken) break;
        if (m.kind == Markup::Open) ++depth;
        if (m.kind == Markup::Close && --depth < 0) return {at, true};
        at = m.end;
        if (depth == 0 && at - from >= size) return {at, false};
    }
    return {xml.size(), true};
}

}  // namespace engine::xlsx
