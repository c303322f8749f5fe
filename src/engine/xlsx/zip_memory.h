// The zip container kept in memory: minizip's file functions over a byte string, so that
// a package is built and read without a temporary file (the file write stays atomic).
#pragma once

#include <minizip/ioapi.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::xlsx {

// Bytes being written (a growing string) or read (a view of the caller's bytes), with
// the position minizip seeks to. Must outlive the zipFile or unzFile opened over it.
struct ZipMemory {
    std::string written;
    std::string_view read;
    std::size_t pos = 0;
    bool writing = true;
};

// minizip's file functions over `memory`; pass it with any non-null "path".
zlib_filefunc64_def zipMemoryFunctions(ZipMemory& memory);

}  // namespace engine::xlsx
