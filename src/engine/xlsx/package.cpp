// The zip container through libzip, built in memory so that the file write stays atomic.
#include <zip.h>

#include <memory>

#include "engine/error.h"
#include "engine/xlsx/parts.h"

namespace engine::xlsx {

namespace {
[[noreturn]] void zipFailed(const char* what, zip_error_t* err) {
    std::string msg = std::string("xlsx の圧縮に失敗しました (zip: ") + what + ": " +
                      zip_error_strerror(err) + ")";
    zip_error_fini(err);
    throw Error(msg);
}
}  // namespace

std::string zipPackage(const std::vector<Part>& parts) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!buffer) zipFailed("buffer", &err);
    zip_source_keep(buffer);  // stays ours after zip_close, so the bytes can be read back
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);

    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    if (!archive) zipFailed("open", &err);
    for (const Part& p : parts) {
        zip_source_t* src = zip_source_buffer(archive, p.content.data(), p.content.size(), 0);
        const zip_int64_t index =
            src ? zip_file_add(archive, p.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        // Level 1: the parts are repetitive XML, and the fast level keeps saving quick.
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  ZIP_CM_DEFLATE, 1) < 0) {
            if (src && index < 0) zip_source_free(src);
            zip_error_set(&err, zip_error_code_zip(zip_get_error(archive)), 0);
            zip_discard(archive);
            zipFailed(p.name.c_str(), &err);
        }
    }
    if (zip_close(archive) < 0) {
        zip_error_set(&err, zip_error_code_zip(zip_get_error(archive)), 0);
        zip_discard(archive);
        zipFailed("close", &err);
    }

    zip_stat_t st;
    if (zip_source_stat(buffer, &st) < 0 || zip_source_open(buffer) < 0)
        zipFailed("read back", zip_source_error(buffer));
    std::string bytes(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t n = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
        zipFailed("read back", zip_source_error(buffer));
    zip_error_fini(&err);
    return bytes;
}

}  // namespace engine::xlsx
