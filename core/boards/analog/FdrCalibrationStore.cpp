/*
 * Moves the FDR calibration image between the file, the board and the AnalogFDR model. initialize
 * tries the file first, then falls back to the board and rewrites the file from the board's copy.
 * On success, loadIntoModel hands each mode's block pair to the model as a raw result. Whether the
 * optional half exists is recorded only in block 6's first byte, so every path that ends with
 * fewer than 12 blocks marks it absent.
 */
#include "core/boards/analog/FdrCalibrationStore.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRBlockRead.h"
#include "core/boards/analog/AnalogSettings.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <algorithm>
#include <cerrno>

FdrCalibrationStore::FdrCalibrationStore(AnalogFDR& fdr) : fdr_(fdr) {
    // The store starts with the optional set marked absent, so one that has read nothing writes
    // and loads only the required half.
    markOptionalAbsent();
}

bool FdrCalibrationStore::takeFileContents(const std::vector<std::uint8_t>& contents) {
    // Trailing bytes that do not fill a block are ignored; for example 7,000 bytes give 6 whole
    // blocks, the required set only, and 11 whole blocks also give only 6.
    const std::size_t whole = contents.size() / kBlockSize;
    if (whole < kRequiredBlocks) {
        markOptionalAbsent();
        return false;
    }
    const std::size_t blocks = whole >= kBlocks ? kBlocks : kRequiredBlocks;
    for (std::size_t i = 0; i < blocks; ++i)
        std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(i * kBlockSize), kBlockSize,
                    image_[i].begin());
    if (blocks < kBlocks) markOptionalAbsent();
    return true;
}

std::vector<std::uint8_t> FdrCalibrationStore::fileContents() const {
    const std::size_t blocks = optionalPresent() ? kBlocks : kRequiredBlocks;
    std::vector<std::uint8_t> out;
    out.reserve(blocks * kBlockSize);
    for (std::size_t i = 0; i < blocks; ++i)
        out.insert(out.end(), image_[i].begin(), image_[i].end());
    return out;
}

bool FdrCalibrationStore::readFDRCalibEEPROM(const BlockReader& readBlock) {
    fdr_.resetCalibration();
    std::size_t read = 0;
    Block block{};
    for (std::size_t i = 0; i < kBlocks; ++i) {
        block.fill(0);
        // An empty reader, a failed read or a block starting with 0xFF ends the loop; the blocks
        // read before it are kept in the image.
        if (!readBlock || !readBlock(static_cast<std::uint8_t>(i), block) || block[0] == kAbsent) break;
        image_[i] = block;
        ++read;
    }
    // Ending at 6 to 11 blocks keeps the required set but drops the optional one.
    if (read < kBlocks) markOptionalAbsent();
    return read >= kRequiredBlocks;
}

void FdrCalibrationStore::loadIntoModel() {
    // k is 0 to 2 without the optional set and 0 to 5 with it. Mode k uses blocks 2k and 2k+1; for
    // example k = 4 gives mode 6 from blocks 8 and 9.
    const int modes = optionalPresent() ? 6 : 3;
    for (int k = 0; k < modes; ++k) {
        const int mode = k < 3 ? k + 1 : k + 2; // 1, 2, 3, then 5, 6, 7
        // FdrMode is set first because it tells what the raw result handed in next is, here a
        // calibration standard.
        FdrMode.set(static_cast<std::uint8_t>(mode), 1);
        fdr_.setRaw(image_[2 * k].data(), image_[2 * k + 1].data(), kBlockSize, 0);
        fdr_.processResults();
    }
}

bool FdrCalibrationStore::readFDRCalibFile() {
    fdr_.resetCalibration();
    const auto device = plat::DeviceFileSystem::current();
    std::vector<std::uint8_t> contents;
    // With no current device the read fails as no_such_device and is logged like any other open
    // error.
    const plat::FsStatus status =
        device ? device->readFile(kFileName, contents) : plat::FsStatus::fail(std::errc::no_such_device, {});
    if (!status) {
        plat::debugRaw("Error opening FDRCALIB.DAT: %08X\r\n", static_cast<unsigned>(status.code().value()));
        markOptionalAbsent();
        return false;
    }
    if (!takeFileContents(contents)) {
        // A file too short for the required blocks is logged with EIO; takeFileContents has
        // already marked the optional set absent.
        plat::debugRaw("Error reading FDRCALIB.DAT: %08X\r\n", static_cast<unsigned>(EIO));
        return false;
    }
    return true;
}

bool FdrCalibrationStore::writeFDRCalibFile() const {
    const auto device = plat::DeviceFileSystem::current();
    if (!device) {
        plat::debugRaw("Error creating FDRCALIB.DAT: %08X\r\n", static_cast<unsigned>(ENODEV));
        return false;
    }
    // Replaced in one step: a failure leaves the old file, never a half-written one.
    const std::vector<std::uint8_t> contents = fileContents();
    const plat::FsStatus status = device->writeFile(kFileName, contents.data(), contents.size());
    if (!status) {
        plat::debugRaw("Error writing to FDRCALIB.DAT: %08X\r\n",
                       static_cast<unsigned>(status.code().value()));
        return false;
    }
    return true;
}

bool FdrCalibrationStore::initialize(const BlockReader& readBlock) {
    bool ok = readFDRCalibFile();
    if (!ok) {
        ok = readFDRCalibEEPROM(readBlock);
        // The board's copy is written to the file so that later start-ups can read it there; a
        // failed write does not make initialize fail.
        if (ok) writeFDRCalibFile();
    }
    if (ok) loadIntoModel();
    return ok;
}

bool FdrCalibrationStore::inModel() const {
    // All six standards must be present, 1 to 3 in both ranges; a single missing one makes
    // ensureInModel reload.
    for (int range = 0; range < 2; ++range)
        for (int standard = 1; standard <= 3; ++standard)
            if (!fdr_.hasStandard(range, standard)) return false;
    return true;
}

bool FdrCalibrationStore::ensureInModel(std::uint32_t tries, plat::Event* cancel) {
    if (inModel()) return true;
    // Without a board the reader is empty, so only the file can succeed.
    const bool ok = initialize(board_ ? board_->blockReader(tries, cancel) : BlockReader{});
    plat::debugRaw("Initializing FDR calibration... %s\r\n", ok ? "OK" : "Failed");
    return ok;
}
