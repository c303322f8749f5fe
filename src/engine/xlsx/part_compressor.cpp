// Parts go into the zip raw: compressed here, then written with the size and checksum
// minizip would otherwise work out. libdeflate compresses a whole buffer twice as fast as
// zlib at the same level and a little smaller (a seven-block chart's sheet: 0.15 against
// 0.34 ms, 21.6 against 23.9 KB); a part in pieces goes through a zlib stream.
#include "engine/xlsx/part_compressor.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>

#include "engine/error.h"

namespace engine::xlsx {

void zipFailed(const std::string& what, int code) {
    throw Error("xlsx の圧縮に失敗しました (zip: " + what + ": error " + std::to_string(code) +
                ")");
}

namespace {
constexpr uLong kUtf8Names = 1u << 11;  // general purpose flag bit 11: names are UTF-8
// Level 1: the parts are repetitive XML, and the fast level keeps saving quick.
constexpr int kLevel = 1;
// The stream's 8 KB window and small hash compress the parts as well as zlib's 32 KB
// default, with a quarter of the state.
constexpr int kWindowBits = 13;
constexpr int kMemLevel = 6;
// zlib and minizip count in unsigned ints: a larger piece goes in parts.
constexpr std::size_t kMaxCall = 1u << 30;

// Parts are dated 1980-01-01, the zip format's first day, as the spreadsheet application
// writes them (the workbook's own dates are in docProps/core.xml).
zip_fileinfo partInfo() {
    zip_fileinfo info{};
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_year = 1980;
    return info;
}

// Opens an entry whose data is written raw: `level` only sets the flags that tell readers
// how it was deflated.
void openRawEntry(zipFile zip, const std::string& name, int method, int level) {
    const zip_fileinfo info = partInfo();
    // No part reaches 4 GB (the reader's limits are far below), so none needs zip64.
    const int rc = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                           nullptr, method, level, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                           Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 0);
    if (rc != ZIP_OK) zipFailed(name, rc);
}

void writeRaw(zipFile zip, const std::string& name, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min(bytes.size() - at, kMaxCall);
        const int rc = zipWriteInFileInZip(zip, bytes.data() + at, static_cast<unsigned>(n));
        if (rc != ZIP_OK) zipFailed(name, rc);
        at += n;
    }
}

void closeRawEntry(zipFile zip, const std::string& name, std::uint64_t size, std::uint32_t crc) {
    const int rc = zipCloseFileInZipRaw64(zip, size, crc);
    if (rc != ZIP_OK) zipFailed(name, rc);
}

std::uint32_t crcOf(std::uint32_t crc, std::string_view bytes) {
    // Given no buffer, it starts again from the initial value, as zlib's does.
    return bytes.empty() ? crc : libdeflate_crc32(crc, bytes.data(), bytes.size());
}
}  // namespace

PartCompressor::PartCompressor(zipFile zip)
    : zip_(zip), whole_(libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor) {
    if (!whole_) zipFailed("deflate", Z_MEM_ERROR);
}

PartCompressor::~PartCompressor() {
    if (stream_) deflateEnd(stream_.get());
}

void PartCompressor::whole(const std::string& name, std::string_view bytes) {
    if (bytes.size() > kWholePartBytes) {
        // A part read whole from a large file: its output would stand whole beside it.
        begin(name);
        piece(bytes);
        end();
        return;
    }
    openRawEntry(zip_, name, Z_DEFLATED, kLevel);
    const std::size_t bound = libdeflate_deflate_compress_bound(whole_.get(), bytes.size());
    char* out = output(bound);
    const std::size_t n =
        libdeflate_deflate_compress(whole_.get(), bytes.data(), bytes.size(), out, bound);
    if (n == 0) zipFailed(name, Z_BUF_ERROR);  // the bound is the most it can take
    writeRaw(zip_, name, {out, n});
    closeRawEntry(zip_, name, bytes.size(), crcOf(0, bytes));
}

void PartCompressor::begin(const std::string& name) {
    name_ = name;
    crc_ = 0;
    size_ = 0;
    if (!stream_) {
        stream_ = std::make_unique<z_stream_s>();
        // Negative window bits: raw deflate, as zip stores it.
        if (deflateInit2(stream_.get(), kLevel, Z_DEFLATED, -kWindowBits, kMemLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            stream_.reset();
            zipFailed(name_, Z_MEM_ERROR);
        }
    } else if (deflateReset(stream_.get()) != Z_OK) {
        zipFailed(name_, Z_STREAM_ERROR);
    }
    openRawEntry(zip_, name_, Z_DEFLATED, kLevel);
}

void PartCompressor::piece(std::string_view bytes) { stream(bytes, false); }

void PartCompressor::end() {
    stream({}, true);
    closeRawEntry(zip_, name_, size_, crc_);
}

void PartCompressor::stored(const std::string& name, const StoredData& data) {
    // Raw: the bytes go in as they are, and the size and checksum come from the file.
    openRawEntry(zip_, name, data.deflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION);
    writeRaw(zip_, name, data.bytes);
    closeRawEntry(zip_, name, data.size, data.crc);
}

char* PartCompressor::output(std::size_t size) {
    // Not cleared: only what the compressor writes is touched.
    if (size > outSize_) {
        out_ = std::make_unique_for_overwrite<char[]>(size);
        outSize_ = size;
    }
    return out_.get();
}

void PartCompressor::stream(std::string_view bytes, bool last) {
    crc_ = crcOf(crc_, bytes);
    size_ += bytes.size();
    z_stream_s& z = *stream_;
    constexpr std::size_t kOut = 64 << 10;
    char* out = output(kOut);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(bytes.size() - at, kMaxCall);
        // zlib reads the input through a pointer to non-const; it does not write it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
        z.avail_in = static_cast<uInt>(n);
        at += n;
        const int flush = last && at == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        // Until the output has room left: all input taken (and, finishing, the end written).
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = static_cast<uInt>(kOut);
            if (deflate(&z, flush) == Z_STREAM_ERROR) zipFailed(name_, Z_STREAM_ERROR);
            writeRaw(zip_, name_, {out, kOut - z.avail_out});
        } while (z.avail_out == 0);
    } while (at < bytes.size());
}

}  // namespace engine::xlsx
