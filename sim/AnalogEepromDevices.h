#pragma once
// The EEPROM contents of the simulated analog board and its modules: devices 0, 2, 6, 8, 10, 12 and
// 14 hold a big-endian serial number at offset 252; device 2 holds a text header at 0-254 with the
// hardware id "H<letter>01" at offset 28. Everything else stays erased (0xFF).

#include "sim/AnalogBoard.h"

#include <array>
#include <cstdint>

namespace sim {

class AnalogEepromDevices {
public:
    static constexpr std::array<std::uint8_t, 7> kDevices{0, 2, 6, 8, 10, 12, 14};
    static constexpr std::uint8_t kHeaderDevice = 2;
    static constexpr std::size_t kHwidOffset = 28;
    static constexpr std::size_t kSerialOffset = 252;
    // 'F' and later: the matrix with the reference leads (the host's PlusHW); 'E' and before: legacy.
    static constexpr char kDefaultLetter = 'G';

    // Writes every device's image onto the board.
    static void install(AnalogBoard& board, char hardwareLetter = kDefaultLetter);
    // Changes only the hardware id's letter of device 2.
    static void setHardwareLetter(AnalogBoard& board, char letter);
    static std::uint32_t serialOf(std::uint8_t device) { return 24000u + 101u * device; }
    static std::string headerText(char letter);
};

} // namespace sim
