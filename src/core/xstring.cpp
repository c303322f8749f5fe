// Texts as the spreadsheet file format's strings carry them (ST_Xstring): what XML 1.0
// cannot hold written as _xHHHH_ escapes, and read back.
#include "core/xstring.h"

#include <charconv>
#include <cstdio>

#include "core/utf8.h"

namespace core {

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
        const std::size_t n = core::utf8At(text, i, cp);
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

std::string unxstring(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (escapeAt(text, i)) {
            unsigned cp = 0;
            std::from_chars(text.data() + i + 2, text.data() + i + 6, cp, 16);
            // A lone surrogate cannot be written as UTF-8: the replacement character.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                out += kReplacement;
            else
                core::appendUtf8(out, cp);
            i += 7;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace core
