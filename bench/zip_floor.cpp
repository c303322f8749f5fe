// The floor of resaving a workbook: every part of its zip inflated and deflated again (at
// the level the writer uses), nothing parsed or written. `zip_floor FILE.xlsx` does that
// once and prints the bytes handled; bench/resave_vs times it beside tarvelo-cli resave.
#include <libdeflate.h>
#include <unzip.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zip_floor FILE.xlsx\n");
        return 2;
    }
    const std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(argv[1]), unzClose);
    if (!zip) {
        std::fprintf(stderr, "zip_floor: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> deflater(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    unsigned long long inflated = 0, deflated = 0;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(zip.get()) != UNZ_OK)
            return 1;
        // Not zero-filled first: the floor is the inflate itself.
        std::unique_ptr<char[]> part(new char[info.uncompressed_size + 1]);
        const int n = unzReadCurrentFile(zip.get(), part.get(),
                                         static_cast<unsigned>(info.uncompressed_size));
        unzCloseCurrentFile(zip.get());
        if (n < 0) return 1;
        const std::size_t size = static_cast<std::size_t>(n);
        const std::size_t bound = libdeflate_deflate_compress_bound(deflater.get(), size);
        std::unique_ptr<char[]> out(new char[bound]);
        deflated += libdeflate_deflate_compress(deflater.get(), part.get(), size, out.get(), bound);
        inflated += size;
    }
    std::printf("%llu bytes inflated, %llu deflated\n", inflated, deflated);
    return 0;
}
