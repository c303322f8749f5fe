// What the part harnesses share: the input as the bytes of one part, parsed as the reader
// parses every part, and the expected refusals. Each harness then reads the document with
// its kind's reader and writes it back with that kind's writer, without the zip round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/xlsx/parts.h"

namespace fuzz {

// The input as a part named `name`; nullopt when the parser refuses it.
inline std::optional<pugi::xml_document> parsedPart(const std::uint8_t* data, std::size_t size,
                                                    const std::string& name) {
    try {
        return engine::xlsx::parsePart(std::string_view(reinterpret_cast<const char*>(data), size),
                                       name);
    } catch (const engine::xlsx::Malformed&) {
        return std::nullopt;  // not XML, or XML the format does not allow
    } catch (const engine::Error&) {
        return std::nullopt;
    }
}

// Runs `read` on a parsed part; a refusal with a message is the expected answer.
template <typename Read>
int readPart(const std::uint8_t* data, std::size_t size, const std::string& name, Read read) {
    auto doc = parsedPart(data, size, name);
    if (!doc) return 0;
    try {
        read(*doc);
    } catch (const engine::xlsx::Malformed&) {
        // refused with a message: what a bad part should get
    } catch (const engine::Error&) {
    }
    return 0;
}

}  // namespace fuzz
