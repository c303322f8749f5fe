// The zip container through minizip, built in memory so that the file write stays atomic;
// the parts are compressed as they come (part_compressor.h).
#include <minizip/zip.h>

#include "engine/error.h"
#include "engine/xlsx/part_compressor.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/zip_memory.h"

namespace engine::xlsx {

struct ZipPackage::Open {
    // `io` is built from `memory`, so `memory` has to be declared before it.
    ZipMemory memory;
    zlib_filefunc64_def io = zipMemoryFunctions(memory);
    zipFile zip = nullptr;
    std::unique_ptr<PartCompressor> compressor;
};

ZipPackage::ZipPackage(const PackageLimits& limits)
    : open_(std::make_unique<Open>()), limits_(limits) {
    open_->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &open_->io);
    if (!open_->zip) zipFailed("open", ZIP_INTERNALERROR);
    open_->compressor = std::make_unique<PartCompressor>(open_->zip);
}

// Closes an archive that finish() did not, as when count() throws halfway; finish() clears `zip`,
// so it is not closed twice.
ZipPackage::~ZipPackage() {
    if (open_ && open_->zip) zipClose(open_->zip, nullptr);
}

// `bytes` more of the part `name`, which held `partSoFar` before them (a new part: none).
void ZipPackage::count(const std::string& name, std::uint64_t bytes, std::uint64_t partSoFar,
                       bool newPart) {
    // Rounds up: a limit one byte past 1 MB is reported as 2 MB.
    const auto mb = [](std::uint64_t b) { return std::to_string((b + (1u << 20) - 1) >> 20); };
    if (newPart && ++parts_ > limits_.maxParts)
        throw Error("部品が " + std::to_string(limits_.maxParts) +
                    " を超えるため保存できません: 開けないブックになります (too many parts)");
    if (partSoFar + bytes > limits_.maxPartBytes)
        throw Error("「" + name + "」が " + mb(limits_.maxPartBytes) +
                    " MB を超えるため保存できません: 開けないブックになります "
                    "(a part larger than a workbook may hold)");
    total_ += bytes;
    if (total_ > limits_.maxTotalBytes)
        throw Error("ブックの部品が合わせて " + mb(limits_.maxTotalBytes) +
                    " MB を超えるため保存できません: 開けないブックになります "
                    "(parts larger than a workbook may hold)");
}

void ZipPackage::add(const std::string& name, std::string_view content) {
    // Checked first, so that a part over a limit is refused before any work goes into compressing
    // it.
    count(name, content.size(), 0, true);
    open_->compressor->whole(name, content);
}

void ZipPackage::addInPieces(const std::string& name,
                             const std::function<void(const PartSink&)>& produce) {
    PartCompressor& compressor = *open_->compressor;
    compressor.begin(name);
    // Counts the part itself, even if `produce` hands on nothing; the pieces then add only their
    // bytes. Pieces of 100, 100 and 50 bytes are checked against the part's limit as 100, 200 and
    // 250.
    count(name, 0, 0, true);
    std::uint64_t made = 0;
    produce([&](std::string_view piece) {
        count(name, piece.size(), made, false);
        made += piece.size();
        compressor.piece(piece);
    });
    compressor.end();
}

void ZipPackage::addStored(const std::string& name, const StoredData& data) {
    // The size readPackage records here is the inflated one, so a part copied still compressed is
    // held to the same limits as one compressed now.
    count(name, data.size, 0, true);
    open_->compressor->stored(name, data);
}

std::string ZipPackage::finish() {
    const int rc = zipClose(open_->zip, nullptr);
    // Cleared before the result is tested: a failed close must not leave the destructor a handle
    // that zipClose has already freed. The bytes are taken only after closing, which writes the
    // zip's directory.
    open_->zip = nullptr;
    if (rc != ZIP_OK) zipFailed("close", rc);
    return std::move(open_->memory.written);
}

void ZipPackage::add(const Part& p) {
    // The order matters: data still compressed from the file is copied as it stands, and a part
    // with a producer, such as a large new drawing, has empty content that must not be written in
    // its place.
    if (p.stored.fromFile)
        addStored(p.name, p.stored);
    else if (p.produce)
        addInPieces(p.name, p.produce);
    else
        add(p.name, p.bytes());
}

std::string zipPackage(const std::vector<Part>& parts) {
    ZipPackage zip;
    for (const Part& p : parts) zip.add(p);
    return zip.finish();
}

}  // namespace engine::xlsx
