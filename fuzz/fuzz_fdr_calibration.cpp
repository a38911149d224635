// "\kzo\FDRCALIB.DAT" in any state: read as the start-up reads it (the board is not asked: it does not
// answer), and on success the standards handed to the FDR model. A file whose required part is short
// is refused; the image written back is the file's own blocks.

#include "fuzz/FuzzDevice.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/FdrCalibrationStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzdevice::writeFile("kzo/FDRCALIB.DAT", data, size);
    static FDRSweepConfig sweepConfig;
    static AnalogFDR fdr(sweepConfig);
    FdrCalibrationStore store(fdr);
    const bool ok = store.initialize([](std::uint8_t, FdrCalibrationStore::Block&) { return false; });
    const std::size_t required = FdrCalibrationStore::kRequiredBlocks * FdrCalibrationStore::kBlockSize;
    if (ok != (size >= required)) std::abort();
    if (ok && std::memcmp(store.fileContents().data(), data, required) != 0) std::abort();
    return 0;
}
