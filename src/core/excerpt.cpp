// Cutting a UTF-8 text at a character boundary, and showing its control characters.
#include "core/excerpt.h"

#include "core/utf8.h"

namespace core {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the character at `i` when it is printable UTF-8; 0 for a control
// character (U+0000..U+001F, U+007F, U+0080..U+009F) or bytes that are not UTF-8.
std::size_t printableAt(std::string_view s, std::size_t i) {
    char32_t cp = 0;
    const std::size_t n = utf8At(s, i, cp);
    return n == 0 || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ? 0 : n;
}

// Up to `maxChars` characters of `text` shown safely; `cut` tells whether more followed.
std::string shown(std::string_view text, std::size_t maxChars, bool& cut) {
    std::string out;
    out.reserve(text.size());
    std::size_t chars = 0;
    cut = false;
    for (std::size_t i = 0; i < text.size();) {
        if (chars++ == maxChars) {
            cut = true;
            break;
        }
        const std::size_t n = printableAt(text, i);
        if (n == 0) {
            out += kReplacement;
            ++i;
            // The rest of a broken sequence goes with its lead byte.
            while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 &&
                   printableAt(text, i) == 0)
                ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}
}  // namespace

std::size_t utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string excerpt(std::string_view text, std::size_t maxChars) {
    bool cut = false;
    std::string out = shown(text, maxChars, cut);
    return cut ? out + "…" : out;
}

std::string printable(std::string_view text) {
    bool cut = false;
    return shown(text, std::string_view::npos, cut);
}

}  // namespace core
