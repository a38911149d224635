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

private:
    InfoImage info_{};
};

} // namespace sim
