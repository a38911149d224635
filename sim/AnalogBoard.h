#pragma once
// The analog board (AUC) on port 7: input matrix, DMM, line bias, NLJD, FDR, RF, audio path and the
// calibration EEPROM.

#include "sim/Board.h"

#include <array>
#include <cstdint>
#include <map>

namespace sim {

class AnalogBoard : public Board {
public:
    AnalogBoard();

    static constexpr std::size_t kEepromSize = 1024;
    using EepromImage = std::array<std::uint8_t, kEepromSize>;

    // EEPROM devices by id (0-70), each a 1,024-byte image, erased (0xFF) until written.
    EepromImage eeprom(std::uint8_t device) const;
    void setEeprom(std::uint8_t device, const EepromImage& image);

private:
    EepromImage& image(std::uint8_t device);

    std::map<std::uint8_t, EepromImage> eeproms_;
};

} // namespace sim
