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

    // Decoder file block (30: block number, bytes): reported as (block, status 0).
    setHandler(30, [](std::uint8_t code, Data data) -> std::optional<Reply> {
        return Reply{code, Bytes{static_cast<std::uint8_t>(data.empty() ? 0 : data[0]), 0}};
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

void PbxBoard::setPhoneSystem(std::uint8_t manufacturer, std::uint8_t model, std::uint8_t variant) {
    setState(17, {manufacturer, model, variant});
}

} // namespace sim
