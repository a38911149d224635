#include "sim/PbxBoard.h"

#include <algorithm>

namespace sim {

PbxBoard::PbxBoard() : Board("PBX", "PBH", "HCP") {
    accept({0, 1}, 32);
    accept({2, 3, 22, 23}, 1);
    accept({6, 7, 8}, 4);
    accept({17, 34, 35}, 3);
    accept({20, 21, 30}, 2);
    accept({36, 37}, 0);
    installIdentification();
    installFlash();
    installBootControl();

    setState(17, {22, 1, 0}); // Toshiba
    setState(20, {0, 1});     // decode channels, shown as 1 and 2
    setState(22, {0x22});     // primary channel, mu-law

    // Decoder file block (30: block number, bytes): reported as (block, status 0). Block numbers run
    // mod 256: the next block is appended, the last one sent again (its acknowledgement was lost)
    // replaces itself, and block 0 anywhere but at a multiple of 256 blocks starts a new decoder.
    setHandler(30, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const std::uint8_t block = data.empty() ? 0 : data[0];
        if (!data.empty()) {
            const Bytes bytes(data.begin() + 1, data.end());
            if (block == 0 && decoderBlocks_ % 256 != 0) decoder_.clear(), decoderBlocks_ = 0;
            if (block == decoderBlocks_ % 256) {
                decoder_.resize(decoderBlocks_ * kDecoderBlockSize);
                decoder_.insert(decoder_.end(), bytes.begin(), bytes.end());
                ++decoderBlocks_;
            } else if (decoderBlocks_ > 0 && block == (decoderBlocks_ - 1) % 256) {
                decoder_.resize((decoderBlocks_ - 1) * kDecoderBlockSize);
                decoder_.insert(decoder_.end(), bytes.begin(), bytes.end());
            }
        }
        return Reply{code, Bytes{block, 0}};
    });
    // Information block: 34 writes (offset, bytes), 35 reads (offset, count); replies carry offset and bytes.
    setHandler(34, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const unsigned offset = be(data, 0, 2);
        for (std::size_t i = 2; i < data.size() && offset + i - 2 < kInfoSize; ++i)
            info_[offset + i - 2] = data[i];
        return Reply{code, Bytes(data.begin(), data.end())};
    });
    setHandler(35, [this](std::uint8_t code, Data data) -> std::optional<Reply> {
        const unsigned offset = std::min<unsigned>(be(data, 0, 2), kInfoSize - 1);
        const unsigned count =
            std::clamp<unsigned>(be(data, 2, 2), 1, static_cast<unsigned>(kInfoSize) - offset);
        Bytes out{static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset & 0xFF)};
        out.insert(out.end(), info_.begin() + offset, info_.begin() + offset + count);
        return Reply{code, out};
    });
}

PbxBoard::InfoImage PbxBoard::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void PbxBoard::setInfo(const InfoImage& image) {
    std::lock_guard lock(mutex_);
    info_ = image;
}

Board::Bytes PbxBoard::uploadedDecoder() const {
    std::lock_guard lock(mutex_);
    return decoder_;
}

std::size_t PbxBoard::decoderBlocksReceived() const {
    std::lock_guard lock(mutex_);
    return decoderBlocks_;
}

void PbxBoard::releaseFromReset() {
    std::lock_guard lock(mutex_);
    ++resets_;
    if (decoder_.size() >= 2) setPhoneSystem(decoder_[0], decoder_[1], 0);
}

std::size_t PbxBoard::resets() const {
    std::lock_guard lock(mutex_);
    return resets_;
}

std::array<std::uint8_t, 3> PbxBoard::phoneSystem() const {
    const Bytes s = state(17);
    return {s.size() > 0 ? s[0] : std::uint8_t{0}, s.size() > 1 ? s[1] : std::uint8_t{0},
            s.size() > 2 ? s[2] : std::uint8_t{0}};
}

void PbxBoard::setPhoneSystem(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant) {
    setState(17, {manufacturer, model, variant});
}

} // namespace sim
