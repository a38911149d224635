#pragma once
// The FDR calibration image: 12 blocks of 1,024 bytes, one pair of blocks per calibration mode (blocks
// 0-1 mode 1, 2-3 mode 2, 4-5 mode 3, 6-7 mode 5, 8-9 mode 6, 10-11 mode 7). Blocks 0-5 are required;
// a first byte 0xFF in block 6 marks the optional set absent. Kept in "\kzo\FDRCALIB.DAT" (the blocks
// in order, 6,144 or 12,288 bytes, no header) and, as the factory copy, in the analog board.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class AnalogFDR;
class AnalogFDRBlockRead;
namespace plat {
class Event;
}

class FdrCalibrationStore {
public:
    static constexpr std::size_t kBlockSize = 1024;
    static constexpr std::size_t kBlocks = 12;
    static constexpr std::size_t kRequiredBlocks = 6;
    static constexpr std::uint8_t kAbsent = 0xFF;
    static constexpr const char* kFileName = "\\kzo\\FDRCALIB.DAT";

    using Block = std::array<std::uint8_t, kBlockSize>;
    // Reads one block from the board into `block`; true when the board answered with that block.
    using BlockReader = std::function<bool(std::uint8_t index, Block& block)>;

    explicit FdrCalibrationStore(AnalogFDR& fdr);

    // Takes the image from the file's bytes: blocks 0-5 must all be there; the optional set counts only
    // when blocks 6-11 are all there. Returns whether the required part was read.
    bool takeFileContents(const std::vector<std::uint8_t>& contents);
    // The file's bytes: the required blocks, and the optional ones when present.
    std::vector<std::uint8_t> fileContents() const;

    // Resets the model's calibration state and reads "\kzo\FDRCALIB.DAT".
    bool readFDRCalibFile();
    // Resets the model's calibration state and reads blocks 0-11 from the board; a block counts only
    // with the index asked for, 1,024 bytes and a first byte other than 0xFF. The first failure ends
    // the read and marks the optional set absent. True when blocks 0-5 were read.
    bool readFDRCalibEEPROM(const BlockReader& readBlock);
    // Writes the file in one step (temporary file and rename), never half written.
    bool writeFDRCalibFile() const;
    // The start-up step ("Initializing FDR calibration... ", then "OK" or "Failed"): the file; else the
    // board, and the file written from it; on success the standards are loaded into the model.
    bool initialize(const BlockReader& readBlock);
    // Hands the modes' block pairs to the model as calibration standards: 1-3, and 5-7 when present.
    void loadIntoModel();
    // Whether the model holds the three standards of both ranges: without them every trace is flat.
    bool inModel() const;
    // The board whose blocks ensureInModel reads (the device's; none: the file alone).
    void setBoard(AnalogFDRBlockRead* board) { board_ = board; }
    // The standards in the model, or loaded now as the start-up step loads them (file, else board): a
    // board that was silent at start-up gives its calibration once it answers. False when neither has it.
    bool ensureInModel(std::uint32_t tries, plat::Event* cancel);

    bool optionalPresent() const { return image_[6][0] != kAbsent; }
    const Block& block(std::size_t index) const { return image_[index]; }

private:
    void markOptionalAbsent() { image_[6][0] = kAbsent; }

    AnalogFDR& fdr_;
    AnalogFDRBlockRead* board_ = nullptr;
    std::vector<Block> image_ = std::vector<Block>(kBlocks);
};
