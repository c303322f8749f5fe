// UTF-8 <-> UTF-16 for the system calls that take wide text (Windows' file and process
// calls): every well-formed character converted, a malformed byte as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "core/utf8.h"

namespace core {

inline std::wstring toUtf16(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8At(s, i, cp);
        if (n == 0) cp = 0xFFFD;
        if (cp >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
        i += n == 0 ? 1 : n;
    }
    return out;
}

inline std::string fromUtf16(std::wstring_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = static_cast<char32_t>(s[i]) & 0xFFFF;
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() &&
            (static_cast<char32_t>(s[i + 1]) & 0xFFFF) >= 0xDC00 &&
            (static_cast<char32_t>(s[i + 1]) & 0xFFFF) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) +
                 ((static_cast<char32_t>(s[++i]) & 0xFFFF) - 0xDC00);
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;  // a surrogate alone
        }
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace core
