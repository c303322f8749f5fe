// Number formats: any code with any value shows some text, in bounded time; a code is the
// input's first line, the value the eight bytes after it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line = input.find('\n');
    const std::string_view code = input.substr(0, line);
    double value = 1234.5;
    if (line != std::string_view::npos && size - line - 1 >= sizeof value)
        std::memcpy(&value, data + line + 1, sizeof value);
    for (const double v : {value, -value, 0.0, 0.25, 45017.75, 1e300})
        (void)engine::formatValue(v, code);
    (void)engine::formatTextValue("abc", code);
    (void)engine::editText(value, code);
    (void)engine::generalText(value, static_cast<int>(size % 16));
    return 0;
}
