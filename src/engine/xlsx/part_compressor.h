// Deflates a package's parts and writes them into the zip as raw entries with their size
// and checksum: a whole part in one call (libdeflate), a part in pieces as a stream (zlib).
#pragma once

#include <minizip/zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/xlsx/parts.h"

struct libdeflate_compressor;
struct z_stream_s;

namespace engine::xlsx {

// A failure of the container's library, with its status code.
[[noreturn]] void zipFailed(const std::string& what, int code);

class PartCompressor {
public:
    // Every entry goes into `zip`, which must outlive this object.
    explicit PartCompressor(zipFile zip);
    ~PartCompressor();
    PartCompressor(const PartCompressor&) = delete;
    PartCompressor& operator=(const PartCompressor&) = delete;

    void whole(const std::string& name, std::string_view bytes);
    // A part handed on in pieces: begin(), any number of piece(), end().
    void begin(const std::string& name);
    void piece(std::string_view bytes);
    void end();
    // A part copied as the file stored it.
    void stored(const std::string& name, const StoredData& data);

private:
    char* output(std::size_t size);
    void stream(std::string_view bytes, bool last);

    zipFile zip_;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> whole_;
    std::unique_ptr<z_stream_s> stream_;  // set up for the first part in pieces
    std::string name_;                    // the part in pieces
    std::uint32_t crc_ = 0;
    std::uint64_t size_ = 0;
    std::unique_ptr<char[]> out_;  // compressed bytes, the buffer kept from part to part
    std::size_t outSize_ = 0;
};

}  // namespace engine::xlsx
