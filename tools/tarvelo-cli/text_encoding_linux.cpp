// glibc's iconv: its "CP932" is the Windows table (①, ～, ㈱ and half-width kana included),
// but it also takes U+301C, U+2016 and U+2212, which Windows' own table has no place for.
#include "text_encoding.h"

#include <iconv.h>

namespace cli {

namespace {
// The bytes converted, or nothing and `bad` at the first byte that could not be.
std::optional<std::string> convert(std::string_view bytes, const char* to, const char* from,
                                   std::size_t growth, std::size_t& bad) {
    const iconv_t cd = ::iconv_open(to, from);
    // iconv_open's documented failure value.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        bad = 0;
        return std::nullopt;
    }
    std::string out(bytes.size() * growth + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &in, &inLeft, &at, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) {
        bad = bytes.size() - inLeft;
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}
}  // namespace

bool isUtf8(std::string_view bytes) {
    std::size_t bad = 0;
    return convert(bytes, "UTF-8", "UTF-8", 1, bad).has_value();
}

std::optional<std::string> utf8FromCp932(std::string_view bytes) {
    std::size_t bad = 0;
    return convert(bytes, "UTF-8", "CP932", 3, bad);  // CP932 to UTF-8 at most triples
}

std::optional<std::string> cp932FromUtf8(std::string_view text, std::size_t& bad) {
    return convert(text, "CP932", "UTF-8", 2, bad);
}

}  // namespace cli
