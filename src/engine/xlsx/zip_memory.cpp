// minizip's seven file functions over a ZipMemory: open, read, write, tell, seek, close
// and the error test. A write past the end grows the string; a write inside it (minizip
// goes back to fill in a part's sizes and checksum) overwrites in place.
#include "engine/xlsx/zip_memory.h"

#include <algorithm>
#include <cstring>

namespace engine::xlsx {

namespace {
ZipMemory& memoryOf(voidpf stream) { return *static_cast<ZipMemory*>(stream); }

std::size_t sizeOf(const ZipMemory& m) { return m.writing ? m.written.size() : m.read.size(); }

voidpf ZCALLBACK openMemory(voidpf opaque, const void*, int) { return opaque; }

uLong ZCALLBACK readMemory(voidpf, voidpf stream, void* buf, uLong size) {
    ZipMemory& m = memoryOf(stream);
    const std::string_view from = m.writing ? std::string_view(m.written) : m.read;
    if (m.pos >= from.size()) return 0;
    const std::size_t n = std::min<std::size_t>(size, from.size() - m.pos);
    std::memcpy(buf, from.data() + m.pos, n);
    m.pos += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK writeMemory(voidpf, voidpf stream, const void* buf, uLong size) {
    ZipMemory& m = memoryOf(stream);
    if (!m.writing) return 0;
    if (m.pos + size > m.written.size()) m.written.resize(m.pos + size);
    std::memcpy(m.written.data() + m.pos, buf, size);
    m.pos += size;
    return size;
}

ZPOS64_T ZCALLBACK tellMemory(voidpf, voidpf stream) { return memoryOf(stream).pos; }

long ZCALLBACK seekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    ZipMemory& m = memoryOf(stream);
    std::size_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = m.pos; break;
        case ZLIB_FILEFUNC_SEEK_END: base = sizeOf(m); break;
        default: return -1;
    }
    // Reading never goes past the end; writing may (the gap is filled by the next write).
    const std::size_t limit = m.writing ? m.written.max_size() : sizeOf(m);
    if (base > limit || offset > limit - base) return -1;
    m.pos = base + static_cast<std::size_t>(offset);
    return 0;
}

int ZCALLBACK closeMemory(voidpf, voidpf) { return 0; }
int ZCALLBACK errorMemory(voidpf, voidpf) { return 0; }
}  // namespace

zlib_filefunc64_def zipMemoryFunctions(ZipMemory& memory) {
    zlib_filefunc64_def f{};
    f.zopen64_file = openMemory;
    f.zread_file = readMemory;
    f.zwrite_file = writeMemory;
    f.ztell64_file = tellMemory;
    f.zseek64_file = seekMemory;
    f.zclose_file = closeMemory;
    f.zerror_file = errorMemory;
    f.opaque = &memory;
    return f;
}

}  // namespace engine::xlsx
