// The zip container through minizip, built in memory so that the file write stays atomic;
// the parts are compressed as they come (part_compressor.h).
#include <minizip/zip.h>

#include "engine/xlsx/part_compressor.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/zip_memory.h"

namespace engine::xlsx {

struct ZipPackage::Open {
    ZipMemory memory;
    zlib_filefunc64_def io = zipMemoryFunctions(memory);
    zipFile zip = nullptr;
    std::unique_ptr<PartCompressor> compressor;
};

ZipPackage::ZipPackage() : open_(std::make_unique<Open>()) {
    open_->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &open_->io);
    if (!open_->zip) zipFailed("open", ZIP_INTERNALERROR);
    open_->compressor = std::make_unique<PartCompressor>(open_->zip);
}

ZipPackage::~ZipPackage() {
    if (open_ && open_->zip) zipClose(open_->zip, nullptr);
}

void ZipPackage::add(const std::string& name, std::string_view content) {
    open_->compressor->whole(name, content);
}

void ZipPackage::addInPieces(const std::string& name,
                             const std::function<void(const PartSink&)>& produce) {
    PartCompressor& compressor = *open_->compressor;
    compressor.begin(name);
    produce([&compressor](std::string_view piece) { compressor.piece(piece); });
    compressor.end();
}

void ZipPackage::addStored(const std::string& name, const StoredData& data) {
    open_->compressor->stored(name, data);
}

std::string ZipPackage::finish() {
    const int rc = zipClose(open_->zip, nullptr);
    open_->zip = nullptr;
    if (rc != ZIP_OK) zipFailed("close", rc);
    return std::move(open_->memory.written);
}

std::string zipPackage(const std::vector<Part>& parts) {
    ZipPackage zip;
    for (const Part& p : parts)
        if (p.stored.fromFile)
            zip.addStored(p.name, p.stored);
        else
            zip.add(p.name, p.content);
    return zip.finish();
}

}  // namespace engine::xlsx
