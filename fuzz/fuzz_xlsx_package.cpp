// libFuzzer harness: any bytes as an .xlsx file, read into its parts as opening a workbook
// does. A refusal is the expected answer to most inputs; a crash, a sanitizer report, a
// hang or memory beyond the limits is a finding.
#include <cstddef>
#include <cstdint>

#include "engine/error.h"
#include "engine/xlsx/package_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::xlsx::PackageLimits limits;
    limits.maxPartBytes = 16u << 20;  // within the fuzzer's memory limit
    limits.maxTotalBytes = 64u << 20;
    try {
        engine::xlsx::readPackage({reinterpret_cast<const char*>(data), size}, "fuzz.xlsx", limits);
    } catch (const engine::Error&) {
        // refused with a message: what a bad file should get
    }
    return 0;
}
