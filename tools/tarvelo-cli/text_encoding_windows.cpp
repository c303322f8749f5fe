// Windows' own code page 932 (MultiByteToWideChar and back, nothing guessed): the same
// table as glibc's CP932 but for U+301C, U+2016 and U+2212, which it has no place for.
#include "text_encoding.h"

#include <windows.h>

#include <climits>

#include "core/utf8.h"

namespace cli {

namespace {
constexpr UINT kCp932 = 932;

// Converts in two calls, the first to learn the length and the second to fill the string.
// MB_ERR_INVALID_CHARS makes malformed input fail instead of being replaced.
std::optional<std::wstring> wide(UINT codePage, std::string_view bytes) {
    // The system call reports a length of 0 as a failure, so empty text is answered here as a
    // success.
    if (bytes.empty()) return std::wstring();
    if (bytes.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    const int n =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data(), n);
    return out;
}
}  // namespace

bool isUtf8(std::string_view bytes) { return wide(CP_UTF8, bytes).has_value(); }

std::optional<std::string> utf8FromCp932(std::string_view bytes) {
    const auto text = wide(kCp932, bytes);
    if (!text) return std::nullopt;
    // As in wide(), an empty text must not reach the system call, which would fail on it.
    if (text->empty()) return std::string();
    const int size = static_cast<int>(text->size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text->data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text->data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::optional<std::string> cp932FromUtf8(std::string_view text, std::size_t& bad) {
    // Character by character, so that the first one without a place is named.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = core::utf8At(text, i, cp);
        // A length of 0 from utf8At gives no piece, so the text is refused at this offset. A
        // character outside the BMP becomes two UTF-16 units, converted together below.
        const auto piece = length ? wide(CP_UTF8, text.substr(i, length)) : std::nullopt;
        BOOL defaulted = FALSE;
        char bytes[8];
        // Without WC_NO_BEST_FIT_CHARS, Windows could put a similar character in place of a
        // missing one and leave `defaulted` unset.
        const int n = piece ? ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, piece->data(),
                                                    static_cast<int>(piece->size()), bytes,
                                                    sizeof bytes, nullptr, &defaulted)
                            : 0;
        if (n <= 0 || defaulted) {
            // The offset counts UTF-8 bytes: in "aあ" followed by U+301C, the characters start at
            // 0, 1 and 4, so `bad` is 4. On success `bad` is left as it was.
            bad = i;
            return std::nullopt;
        }
        out.append(bytes, static_cast<std::size_t>(n));
        i += length;
    }
    return out;
}

}  // namespace cli
