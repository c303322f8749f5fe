// A part of the package inflated a piece at a time from where the file stores it: a large
// sheet is read through a small window instead of standing whole in memory. The part is
// checked as the package reader checks a whole one (its claimed size, its checksum).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/xlsx/parts.h"

struct z_stream_s;

namespace engine::xlsx {

class PartStream {
public:
    // `stored` views the file's bytes, which must outlive the stream; `fileName` names the
    // file in a refusal.
    PartStream(const StoredData& stored, std::string fileName);
    ~PartStream();
    PartStream(const PartStream&) = delete;
    PartStream& operator=(const PartStream&) = delete;

    // Appends up to `atMost` more bytes of the part to `out`; false once it is all out.
    // Throws Error when the data is damaged, or shorter or other than the file claims.
    bool more(std::string& out, std::size_t atMost);
    // The rest appended whole.
    void rest(std::string& out);
    // The rest inflated only to be checked, a piece at a time.
    void checkRest();
    bool done() const { return given_ == stored_.size; }

private:
    void finished();

    StoredData stored_;
    std::string fileName_;
    std::unique_ptr<z_stream_s> z_;
    std::uint64_t given_ = 0;
    std::uint32_t crc_ = 0;
};

// Inflates a part that readPackage left deferred into its content, checked.
void inflateDeferred(Part& part, const std::string& fileName);

}  // namespace engine::xlsx
