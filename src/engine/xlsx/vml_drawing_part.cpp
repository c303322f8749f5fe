// The header drawing (VML) of a sheet: only read, for the pictures its header and footer
// show (&G); the part itself is kept as read.
#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/worksheet.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

namespace {
// A length of a VML style (96pt, 1.5in, 128px, 3cm, 25mm) in points; 0 when not one.
double points(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const double n = std::strtod(text.c_str(), &end);
    const std::string_view unit(end, static_cast<std::size_t>(text.c_str() + text.size() - end));
    if (unit == "pt" || unit.empty()) return n;
    if (unit == "in") return n * 72;
    if (unit == "px") return n * 0.75;
    if (unit == "cm") return n * 72 / 2.54;
    if (unit == "mm") return n * 72 / 25.4;
    return 0;
}

// The value of `name` in a style of "name:value;name:value".
std::string_view styleValue(std::string_view style, std::string_view name) {
    for (std::size_t at = 0; at < style.size();) {
        std::size_t end = style.find(';', at);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view item = style.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string_view key = item.substr(0, colon);
            while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
            if (key == name) return item.substr(colon + 1);
        }
        at = end + 1;
    }
    return {};
}

void collect(const pugi::xml_node& node, Worksheet& sheet, const RelatedPart& related) {
    for (pugi::xml_node child : node.children()) {
        if (std::string_view(child.name()) == "v:shape") {
            const std::string place = child.attribute("id").value();
            const pugi::xml_node data = child.child("v:imagedata");
            const char* id = data.attribute("o:relid").value();
            if (place.empty() || !*id) continue;
            const std::string* image = related(id);
            if (!image) continue;
            const std::string_view style = child.attribute("style").value();
            sheet.loadHeaderPicture(
                place, {std::make_shared<const std::string>(*image),
                        points(styleValue(style, "width")), points(styleValue(style, "height"))});
        } else {
            collect(child, sheet, related);
        }
    }
}
}  // namespace

void readHeaderFooterPictures(const pugi::xml_document& vml, Worksheet& sheet,
                              const RelatedPart& related) {
    collect(vml, sheet, related);
}

}  // namespace engine::xlsx
