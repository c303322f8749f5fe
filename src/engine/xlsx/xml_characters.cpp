// The characters of an XML part, checked before it is parsed: pugixml takes any bytes as
// UTF-8 and decodes &#0; and &#xD800; as they stand, and what it read would be written back
// as XML that no other reader accepts.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/utf8.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
// XML 1.0's Char production.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string codePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::string at(std::size_t offset) { return " (offset " + std::to_string(offset) + ")"; }

// The first fault among the characters of `s`: bytes that are not UTF-8, or a character
// XML does not allow; empty when there is none.
std::string charactersFault(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // Eight bytes at a time while they are printable ASCII, as most of a part is.
        while (i + 8 <= s.size()) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            constexpr std::uint64_t kHigh = 0x8080808080808080u, kSpaces = 0x2020202020202020u;
            if (((w | (w - kSpaces)) & kHigh) != 0) break;  // a byte >= 0x80 or < 0x20
            i += 8;
        }
        if (i >= s.size()) break;
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != 0x9 && lead != 0xA && lead != 0xD)
                return "使えない文字 " + codePoint(lead) + at(i);
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t n = core::utf8At(s, i, c);
        if (n == 0) return "UTF-8 ではないバイト" + at(i);
        if (!isXmlChar(c)) return "使えない文字 " + codePoint(c) + at(i);
        i += n;
    }
    return {};
}

// A character reference at `i` ("&#...;"): its fault, or empty. Where it is not complete,
// the parser says so itself.
std::string referenceFault(std::string_view s, std::size_t i) {
    std::size_t k = i + 2;
    const bool hex = k < s.size() && s[k] == 'x';
    if (hex) ++k;
    char32_t c = 0;
    const std::size_t digits = k;
    for (; k < s.size() && s[k] != ';'; ++k) {
        const char d = s[k];
        int v;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        else
            return {};
        c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
        if (c > 0x10FFFF) c = 0x110000;  // stays out of range, never wraps
    }
    if (k == digits || k >= s.size()) return {};
    if (!isXmlChar(c)) return "使えない文字の参照 " + codePoint(c) + at(i);
    return {};
}

// UTF-16 as UTF-8; a lone surrogate is a fault.
std::string fromUtf16(std::string_view s, bool bigEndian, std::string& fault) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const auto unit = [&](std::size_t k) {
            const auto a = static_cast<unsigned char>(s[k]),
                       b = static_cast<unsigned char>(s[k + 1]);
            return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
        };
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            fault = "UTF-16 の対になっていないサロゲート" + at(i);
            return {};
        }
        core::appendUtf8(out, c);
    }
    if (s.size() % 2) fault = "途中で切れた UTF-16" + at(s.size() - 1);
    return out;
}
}  // namespace

std::string xmlCharacterFault(std::string_view bytes) {
    // The package format allows UTF-8 and UTF-16 only.
    const auto startsWith = [&](std::string_view m) { return bytes.substr(0, m.size()) == m; };
    if (startsWith(std::string_view("\0\0\xFE\xFF", 4)) ||
        startsWith(std::string_view("\xFF\xFE\0\0", 4)) ||
        startsWith(std::string_view("\0\0\0<", 4)) || startsWith(std::string_view("<\0\0\0", 4)))
        return "UTF-8 でも UTF-16 でもありません";
    const bool le = startsWith("\xFF\xFE") || startsWith(std::string_view("<\0?\0", 4));
    const bool be = startsWith("\xFE\xFF") || startsWith(std::string_view("\0<\0?", 4));
    if (le || be) {
        std::string fault;
        const bool bom = startsWith("\xFF\xFE") || startsWith("\xFE\xFF");
        const std::string utf8 = fromUtf16(bytes.substr(bom ? 2 : 0), be, fault);
        return fault.empty() ? xmlCharacterFault(utf8) : fault;
    }
    if (startsWith("\xEF\xBB\xBF")) bytes.remove_prefix(3);

    // Comments, CDATA sections and processing instructions hold no references.
    static constexpr std::pair<std::string_view, std::string_view> kLiteral[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '&' && bytes[i] != '<') continue;
        if (bytes[i] == '&') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '#')
                if (auto fault = referenceFault(bytes, i); !fault.empty()) return fault;
            continue;
        }
        for (const auto& [open, close] : kLiteral)
            if (bytes.substr(i, open.size()) == open) {
                const auto end = bytes.find(close, i + open.size());
                // Cut short: no references after it, but the characters are still checked
                // (the text may not reach the parser as one document).
                if (end == std::string_view::npos) return charactersFault(bytes);
                i = end + close.size() - 1;
                break;
            }
    }
    return charactersFault(bytes);
}

}  // namespace engine::xlsx
