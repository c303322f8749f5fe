// XML document helpers and the shared string table used by every part builder.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};
}  // namespace

pugi::xml_document newDocument() { return pugi::xml_document(); }

std::string serialize(const pugi::xml_document& doc) {
    StringWriter w;
    w.out.reserve(4096);
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The declaration is written here, as the spreadsheet writes it, with its line break.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out;
}

std::string number(double v) { return core::shortestNumberText(v); }

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "_xHHHH_" at `i`: the escape a reader would take for a character.
bool escapeAt(std::string_view s, std::size_t i) {
    return i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && isHex(s[i + 2]) &&
           isHex(s[i + 3]) && isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_';
}

// Length of the well-formed UTF-8 sequence at `i` and its code point; 0 when the bytes
// there are not one (a stray or overlong byte, a surrogate, past U+10FFFF, cut short).
std::size_t utf8At(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t n;
    char32_t min;
    if (lead < 0x80) return cp = lead, 1;
    if ((lead & 0xE0) == 0xC0)
        n = 2, min = 0x80, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        n = 3, min = 0x800, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        n = 4, min = 0x10000, cp = lead & 0x07;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool plain(std::string_view s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n') || u == '_' || u >= 0x80) return false;
    }
    return true;
}
}  // namespace

std::string xstring(std::string_view text) {
    if (plain(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8At(text, i, cp);
        if (n == 0 || cp == 0xFFFE || cp == 0xFFFF) {
            out += kReplacement;
            i += n == 0 ? 1 : n;
            continue;
        }
        if (cp < 0x20 && cp != '\t' && cp != '\n') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(cp));
            out += buf;
        } else if (cp == '_' && escapeAt(text, i)) {
            out += "_x005F_";
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

int SharedStrings::index(const std::string& s) {
    ++references_;
    auto it = index_.find(s);
    if (it != index_.end()) return it->second;
    const int i = static_cast<int>(strings_.size());
    strings_.push_back(s);
    index_.emplace(s, i);
    return i;
}

}  // namespace engine::xlsx
