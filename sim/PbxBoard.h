#pragma once
// The PBX board on port 7: phone-system decoding, decoder upload and its 1,024-byte information block.

#include "sim/Board.h"

#include <array>
#include <cstdint>

namespace sim {

class PbxBoard : public Board {
public:
    PbxBoard();

    static constexpr std::size_t kInfoSize = 1024;
    using InfoImage = std::array<std::uint8_t, kInfoSize>;

    InfoImage info() const;
    void setInfo(const InfoImage& image);
    // The phone system the board reports as loaded (reply 17): manufacturer, model, variant.
    void setPhoneSystem(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant);
    std::array<std::uint8_t, 3> phoneSystem() const;

    // The decoder as uploaded so far, block after block (block 0 starts a new one); whole 1,024-byte
    // blocks, so the file's last block keeps the bytes that follow it.
    static constexpr std::size_t kDecoderBlockSize = 1024;
    Bytes uploadedDecoder() const;
    std::size_t decoderBlocksReceived() const;
    // The board comes out of reset (the analog board's reset output released): it runs the uploaded
    // decoder, whose first two bytes name its manufacturer and model, and reports that system.
    void releaseFromReset();
    std::size_t resets() const;

private:
    InfoImage info_{};
    Bytes decoder_;
    std::size_t decoderBlocks_ = 0;
    std::size_t resets_ = 0;
};

} // namespace sim
