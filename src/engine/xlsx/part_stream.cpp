// zlib's raw inflate over the stored bytes, which lie in memory whole: each call asks for
// more output only. A stored (not deflated) part is handed out as it lies.
#include "engine/xlsx/part_stream.h"

#include <zlib.h>

#include <algorithm>

#include "engine/error.h"

namespace engine::xlsx {

namespace {
[[noreturn]] void damaged(const std::string& fileName) {
    throw Error("「" + fileName +
                "」を開けません: 圧縮されたデータが壊れています (damaged compressed data)");
}
}  // namespace

PartStream::PartStream(const StoredData& stored, std::string fileName)
    : stored_(stored), fileName_(std::move(fileName)) {
    if (!stored_.deflated) return;
    z_ = std::make_unique<z_stream_s>();
    // Negative window bits: raw deflate, as zip stores it.
    if (inflateInit2(z_.get(), -MAX_WBITS) != Z_OK) {
        z_.reset();
        throw Error("「" + fileName_ + "」を開けません: メモリが足りません (out of memory)");
    }
    z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored_.bytes.data()));
    z_->avail_in = static_cast<uInt>(std::min<std::size_t>(stored_.bytes.size(), 1u << 30));
}

PartStream::~PartStream() {
    if (z_) inflateEnd(z_.get());
}

bool PartStream::more(std::string& out, std::size_t atMost) {
    if (done()) return false;
    const auto want = static_cast<std::size_t>(
        std::min<std::uint64_t>({atMost, stored_.size - given_, std::uint64_t{1} << 30}));
    const std::size_t at = out.size();
    out.resize(at + want);
    std::size_t got = 0;
    if (!z_) {
        if (stored_.bytes.size() < stored_.size) damaged(fileName_);
        std::copy_n(stored_.bytes.data() + given_, want, out.data() + at);
        got = want;
    } else {
        z_->next_out = reinterpret_cast<Bytef*>(out.data() + at);
        z_->avail_out = static_cast<uInt>(want);
        while (z_->avail_out > 0) {
            // The input is handed in slices of a gigabyte at most (avail_in is 32 bits).
            if (z_->avail_in == 0) {
                const std::size_t used = static_cast<std::size_t>(
                    reinterpret_cast<const char*>(z_->next_in) - stored_.bytes.data());
                z_->avail_in =
                    static_cast<uInt>(std::min<std::size_t>(stored_.bytes.size() - used, 1u << 30));
            }
            const int rc = inflate(z_.get(), Z_NO_FLUSH);
            if (rc == Z_STREAM_END) break;
            if (rc != Z_OK) damaged(fileName_);
            if (z_->avail_in == 0 && reinterpret_cast<const char*>(z_->next_in) ==
                                         stored_.bytes.data() + stored_.bytes.size())
                break;  // the data ends before the part does
        }
        got = want - z_->avail_out;
    }
    out.resize(at + got);
    crc_ = static_cast<std::uint32_t>(
        crc32(crc_, reinterpret_cast<const Bytef*>(out.data() + at), static_cast<uInt>(got)));
    given_ += got;
    // Shorter than the file claims: cut short.
    if (got < want) damaged(fileName_);
    if (done()) finished();
    return true;
}

void PartStream::rest(std::string& out) {
    out.reserve(out.size() + static_cast<std::size_t>(stored_.size - given_));
    while (more(out, std::size_t{1} << 24)) {
    }
}

void PartStream::checkRest() {
    for (std::string scratch; more(scratch, std::size_t{1} << 20);) scratch.clear();
}

void PartStream::finished() {
    if (crc_ != stored_.crc) damaged(fileName_);
}

void inflateDeferred(Part& part, const std::string& fileName) {
    if (!part.deferred) return;
    PartStream stream(part.stored, fileName);
    std::string content;
    stream.rest(content);
    part.content = std::move(content);
    part.deferred = false;
}

}  // namespace engine::xlsx
