// minizip over the bytes in memory. Sizes are checked before inflating, and a part is
// never inflated past the size its directory entry claims; a part that holds more than
// it claims fails its checksum and is refused.
#include "engine/xlsx/package_reader.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <memory>
#include <set>

#include "core/ascii.h"
#include "core/excerpt.h"
#include "core/large_memory.h"
#include "engine/error.h"
#include "engine/xlsx/zip_memory.h"

namespace engine::xlsx {

namespace {
[[noreturn]] void refuse(const std::string& fileName, const std::string& why) {
    throw Error("「" + fileName + "」を開けません: " + why);
}

const std::string kNotZip = "xlsx ファイルではありません (not a zip package)";
const std::string kDamaged = "ファイルが壊れているか途中で切れています (damaged or cut short)";
const std::string kBadData = "圧縮されたデータが壊れています (damaged compressed data)";

std::string unzipReason(int code) {
    switch (code) {
        case UNZ_CRCERROR:
        case Z_DATA_ERROR:
        case Z_STREAM_ERROR: return kBadData;
        case Z_MEM_ERROR: return "メモリが足りません (out of memory)";
        default: return kDamaged;
    }
}

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

constexpr uLong kEncrypted = 1u << 0;  // general purpose flag bit 0
constexpr uLong kStored = 0;
constexpr std::size_t kMinDirectoryEntry = 46;  // a central directory header without a name

using Archive = std::unique_ptr<void, decltype(&unzClose)>;

// Whether a part name stays inside the package wherever it is written back or unpacked:
// segments between single slashes, none of them "." or "..", no backslash, no leading
// slash, no drive letter, no control character. A trailing slash (a folder entry some zip
// tools add) is kept.
bool safePartName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..."
    if (name.back() == '/') name.remove_suffix(1);
    for (std::size_t start = 0; start <= name.size();) {
        const auto end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::vector<Part> readPackage(std::string_view bytes, const std::string& fileName,
                              const PackageLimits& limits, StoredViews views,
                              std::uint64_t deferAbove) {
    // A password-protected workbook is an OLE compound file holding the encrypted package,
    // as is an old .xls: say which, rather than "not a zip".
    if (startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        refuse(fileName,
               "パスワードで保護されたブック、または古い形式 (.xls) のファイルです "
               "(encrypted workbook or legacy .xls)");
    ZipMemory memory;
    memory.writing = false;
    memory.read = bytes;
    zlib_filefunc64_def io = zipMemoryFunctions(memory);
    Archive archive(unzOpen2_64("memory", &io), unzClose);
    // A file that starts as a zip but whose directory cannot be found was cut short.
    if (!archive) refuse(fileName, startsWith(bytes, "PK\x03\x04") ? kDamaged : kNotZip);
    unzFile zip = archive.get();

    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) refuse(fileName, kDamaged);
    if (global.number_entry == 0) refuse(fileName, kNotZip);  // an empty zip is no workbook
    // Each directory entry takes at least 46 bytes: a count the file cannot hold is damage,
    // not a package of that many parts.
    if (global.number_entry > bytes.size() / kMinDirectoryEntry) refuse(fileName, kDamaged);
    if (global.number_entry > limits.maxParts)
        refuse(fileName, "部品が多すぎます (too many parts)");

    std::vector<Part> parts;
    std::set<std::string> names;
    std::uint64_t total = 0;
    for (int rc = unzGoToFirstFile(zip); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(zip)) {
        if (rc != UNZ_OK) refuse(fileName, unzipReason(rc));
        // The directory's count may understate its entries.
        if (parts.size() >= limits.maxParts) refuse(fileName, "部品が多すぎます (too many parts)");
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            refuse(fileName, kDamaged);
        std::string name(info.size_filename, '\0');
        if (!name.empty() &&
            unzGetCurrentFileInfo64(zip, nullptr, name.data(), static_cast<uLong>(name.size()),
                                    nullptr, 0, nullptr, 0) != UNZ_OK)
            refuse(fileName, kDamaged);
        if (!safePartName(name))
            refuse(fileName, "部品の名前「" + core::excerpt(name) +
                                 "」は使えません: パッケージの外を指すか、制御文字を含みます "
                                 "(unsafe part name)");
        // Part names do not differ by case alone.
        if (!names.insert(core::asciiLowered(name)).second)
            refuse(fileName, "部品の名前「" + core::excerpt(name) +
                                 "」が重複しています (repeated part name)");
        if (info.flag & kEncrypted) refuse(fileName, "暗号化されています (encrypted)");
        if (info.compression_method != kStored && info.compression_method != Z_DEFLATED)
            refuse(fileName, "対応していない圧縮方式です (unsupported compression)");
        if (info.uncompressed_size > limits.maxPartBytes ||
            total + info.uncompressed_size > limits.maxTotalBytes)
            refuse(fileName, "展開すると大きすぎます (a part inflates beyond the limit)");

        if (const int open = unzOpenCurrentFile(zip); open != UNZ_OK)
            refuse(fileName, unzipReason(open));
        // Where the part's data lies in the file (before reading moves on), for copying it
        // unchanged.
        const auto at = static_cast<std::uint64_t>(unzGetCurrentFileZStreamPos64(zip));
        StoredData stored;
        if (views == StoredViews::Keep && at != 0 && at <= bytes.size() &&
            info.compressed_size <= bytes.size() - at)
            stored = {bytes.substr(static_cast<std::size_t>(at),
                                   static_cast<std::size_t>(info.compressed_size)),
                      static_cast<std::uint32_t>(info.crc), info.uncompressed_size,
                      info.compression_method == Z_DEFLATED, true};
        total += info.uncompressed_size;
        if (stored.fromFile && stored.deflated && info.uncompressed_size > deferAbove) {
            // Closed unread: minizip tests the checksum only of a part read to its end.
            if (const int close = unzCloseCurrentFile(zip); close != UNZ_OK)
                refuse(fileName, unzipReason(close));
            Part part{std::move(name), {}, stored};
            part.deferred = true;
            parts.push_back(std::move(part));
            continue;
        }
        // minizip stops at the claimed size; the checksum, tested on closing, tells
        // whether that was the whole part.
        std::string content = core::largeString(static_cast<std::size_t>(info.uncompressed_size));
        std::size_t got = 0;
        while (got < content.size()) {
            const unsigned want =
                static_cast<unsigned>(std::min<std::size_t>(content.size() - got, 1u << 30));
            const int n = unzReadCurrentFile(zip, content.data() + got, want);
            if (n <= 0) {
                unzCloseCurrentFile(zip);
                refuse(fileName, n == 0 ? kDamaged : unzipReason(n));
            }
            got += static_cast<std::size_t>(n);
        }
        if (const int close = unzCloseCurrentFile(zip); close != UNZ_OK)
            refuse(fileName, unzipReason(close));
        parts.push_back({std::move(name), std::move(content), stored});
    }
    return parts;
}

}  // namespace engine::xlsx
