// UTF-8 one character at a time: the strict decoder that messages, the XML writer and the
// XML reader's character check share, and its encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The length of the well-formed UTF-8 sequence at `i` of `s`, with its code point in `cp`;
// 0 when the bytes there are not one (a stray, overlong or cut-short sequence, a
// surrogate, past U+10FFFF).
inline std::size_t utf8At(std::string_view s, std::size_t i, char32_t& cp) {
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

// Appends the UTF-8 form of `cp` (a code point that is no surrogate, at most U+10FFFF).
inline void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace core
