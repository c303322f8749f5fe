// The zip container through minizip, built in memory so that the file write stays atomic.
#include <minizip/zip.h>

#include <algorithm>

#include "engine/error.h"
#include "engine/xlsx/parts.h"
#include "engine/xlsx/zip_memory.h"

namespace engine::xlsx {

namespace {
constexpr uLong kUtf8Names = 1u << 11;  // general purpose flag bit 11: names are UTF-8
// An 8 KB window and a small hash: at level 1 the parts compress as well as with zlib's
// 32 KB default (a seven-block chart: 29.2 KB against 29.6 KB), and the compressor's
// state is 64 KB instead of 256 KB, which a short run would otherwise fault in page by page.
constexpr int kWindowBits = 13;
constexpr int kMemLevel = 6;

[[noreturn]] void zipFailed(const std::string& what, int code) {
    throw Error("xlsx の圧縮に失敗しました (zip: " + what + ": error " + std::to_string(code) +
                ")");
}

// Parts are dated 1980-01-01, the zip format's first day, as the spreadsheet application
// writes them (the workbook's own dates are in docProps/core.xml).
zip_fileinfo partInfo() {
    zip_fileinfo info{};
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_year = 1980;
    return info;
}

// Adds bytes to the open part; minizip's status. zipWriteInFileInZip takes an unsigned
// count: a large piece goes in parts.
int writeInPart(zipFile zip, std::string_view bytes) {
    int rc = ZIP_OK;
    for (std::size_t at = 0; rc == ZIP_OK && at < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, 1u << 30);
        rc = zipWriteInFileInZip(zip, bytes.data() + at, static_cast<unsigned>(n));
        at += n;
    }
    return rc;
}
}  // namespace

struct ZipPackage::Open {
    ZipMemory memory;
    zlib_filefunc64_def io = zipMemoryFunctions(memory);
    zipFile zip = nullptr;
};

ZipPackage::ZipPackage() : open_(std::make_unique<Open>()) {
    open_->zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &open_->io);
    if (!open_->zip) zipFailed("open", ZIP_INTERNALERROR);
}

ZipPackage::~ZipPackage() {
    if (open_ && open_->zip) zipClose(open_->zip, nullptr);
}

void ZipPackage::add(const std::string& name, std::string_view content) {
    addInPieces(name, [content](const PartSink& sink) { sink(content); });
}

void ZipPackage::addInPieces(const std::string& name,
                             const std::function<void(const PartSink&)>& produce) {
    const zip_fileinfo info = partInfo();
    // Level 1: the parts are repetitive XML, and the fast level keeps saving quick.
    // Negative window bits: raw deflate, as zip stores it. No part reaches 4 GB (the
    // reader's limits are far below), so none needs the zip64 form.
    int rc = zipOpenNewFileInZip4_64(open_->zip, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, Z_DEFLATED, 1, 0, -kWindowBits, kMemLevel,
                                     Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 0);
    if (rc != ZIP_OK) zipFailed(name, rc);
    produce([&](std::string_view piece) {
        if (rc == ZIP_OK) rc = writeInPart(open_->zip, piece);
    });
    if (rc == ZIP_OK) rc = zipCloseFileInZip(open_->zip);
    if (rc != ZIP_OK) zipFailed(name, rc);
}

void ZipPackage::addStored(const std::string& name, const StoredData& data) {
    const zip_fileinfo info = partInfo();
    // Raw: the bytes go in as they are, and the size and checksum come from the file.
    int rc = zipOpenNewFileInZip4_64(open_->zip, name.c_str(), &info, nullptr, 0, nullptr, 0,
                                     nullptr, data.deflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION,
                                     1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                     0, kUtf8Names, 0);
    if (rc == ZIP_OK) rc = writeInPart(open_->zip, data.bytes);
    if (rc == ZIP_OK) rc = zipCloseFileInZipRaw64(open_->zip, data.size, data.crc);
    if (rc != ZIP_OK) zipFailed(name, rc);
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
