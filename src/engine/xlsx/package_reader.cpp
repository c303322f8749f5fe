// libzip over the bytes in memory. Sizes are checked before inflating and again while
// inflating: the sizes in the directory are what the file claims, not what it holds.
#include "engine/xlsx/package_reader.h"

#include <zip.h>

#include <memory>
#include <set>

#include "engine/error.h"

namespace engine::xlsx {

namespace {
[[noreturn]] void refuse(const std::string& fileName, const std::string& why) {
    throw Error("「" + fileName + "」を開けません: " + why);
}

std::string zipReason(int code) {
    switch (code) {
        case ZIP_ER_NOZIP: return "xlsx ファイルではありません (not a zip package)";
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK: return "ファイルが壊れているか途中で切れています (damaged or cut short)";
        case ZIP_ER_CRC:
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return "圧縮されたデータが壊れています (damaged compressed data)";
        case ZIP_ER_COMPNOTSUPP: return "対応していない圧縮方式です (unsupported compression)";
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD: return "暗号化されています (encrypted)";
        case ZIP_ER_MULTIDISK: return "分割された zip には対応していません (multi-disk zip)";
        case ZIP_ER_MEMORY: return "メモリが足りません (out of memory)";
        default: {
            zip_error_t e;
            zip_error_init_with_code(&e, code);
            std::string text = zip_error_strerror(&e);
            zip_error_fini(&e);
            return "zip: " + text;
        }
    }
}

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.substr(0, magic.size()) == magic;
}

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using File = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;
}  // namespace

std::vector<Part> readPackage(std::string_view bytes, const std::string& fileName,
                              const PackageLimits& limits) {
    // A password-protected workbook is an OLE compound file holding the encrypted package,
    // as is an old .xls: say which, rather than "not a zip".
    if (startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        refuse(fileName,
               "パスワードで保護されたブック、または古い形式 (.xls) のファイルです "
               "(encrypted workbook or legacy .xls)");
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (!src) refuse(fileName, zipReason(zip_error_code_zip(&err)));
    zip_t* raw = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!raw) {
        zip_source_free(src);
        const int code = zip_error_code_zip(&err);
        zip_error_fini(&err);
        refuse(fileName, zipReason(code));
    }
    zip_error_fini(&err);
    Archive archive(raw, zip_discard);

    const zip_int64_t count = zip_get_num_entries(raw, 0);
    // libzip takes no bytes at all for an empty archive; neither is a workbook.
    if (count == 0) refuse(fileName, zipReason(ZIP_ER_NOZIP));
    if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxParts)
        refuse(fileName, "部品が多すぎます (too many parts)");
    std::vector<Part> parts;
    std::set<std::string> names;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(raw, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            refuse(fileName, zipReason(zip_error_code_zip(zip_get_error(raw))));
        const std::string name = st.name ? st.name : "";
        if (name.empty() || !names.insert(name).second)
            refuse(fileName, "部品の名前が空か重複しています (empty or repeated part name)");
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            refuse(fileName, zipReason(ZIP_ER_ENCRNOTSUPP));
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > limits.maxPartBytes ||
            total + st.size > limits.maxTotalBytes)
            refuse(fileName, "展開すると大きすぎます (a part inflates beyond the limit)");
        File file(zip_fopen_index(raw, static_cast<zip_uint64_t>(i), 0), zip_fclose);
        if (!file) refuse(fileName, zipReason(zip_error_code_zip(zip_get_error(raw))));
        // One byte more than claimed: a part that holds more than its directory says is
        // refused instead of being inflated without end.
        std::string content(static_cast<std::size_t>(st.size) + 1, '\0');
        const zip_int64_t n = zip_fread(file.get(), content.data(), content.size());
        if (n < 0) refuse(fileName, zipReason(zip_error_code_zip(zip_file_get_error(file.get()))));
        if (static_cast<zip_uint64_t>(n) != st.size)
            refuse(fileName,
                   "ファイルが壊れているか途中で切れています (a part's size does not match)");
        content.resize(static_cast<std::size_t>(st.size));
        total += st.size;
        parts.push_back({name, std::move(content)});
    }
    return parts;
}

}  // namespace engine::xlsx
