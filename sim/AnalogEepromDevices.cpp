/*
 * Fills the simulated analog board's EEPROM devices: each listed device gets its serial number,
 * and the header device also gets a text header. Each image is read from the board, changed and
 * stored back.
 */
#include "sim/AnalogEepromDevices.h"

#include <algorithm>
#include <string>

namespace sim {

std::string AnalogEepromDevices::headerText(char letter) {
    std::string text = "AUC ANALOG FRONT END SIM RV ";
    // The prefix is padded with spaces up to kHwidOffset, so the hardware id starts at that
    // offset.
    text.resize(kHwidOffset, ' ');
    text += 'H';
    text += letter;
    text += "01 BUILT 2026-01-12 LINE 8W TEST";
    text.resize(255, ' ');
    return text;
}

void AnalogEepromDevices::install(AnalogBoard& board, char hardwareLetter) {
    for (std::uint8_t device : kDevices) {
        AnalogBoard::EepromImage image = board.eeprom(device);
        if (device == kHeaderDevice) {
            const std::string text = headerText(hardwareLetter);
            std::copy(text.begin(), text.end(), image.begin());
        }
        const std::uint32_t serial = serialOf(device);
        // The serial is written big-endian after the header. serialOf(2) = 24202 = 0x5E8A lands as
        // 00 00 5E 8A at offsets 252-255, over the header's last padding bytes.
        for (std::size_t i = 0; i < 4; ++i)
            image[kSerialOffset + i] = static_cast<std::uint8_t>(serial >> (24 - 8 * i));
        board.setEeprom(device, image);
    }
}

void AnalogEepromDevices::setHardwareLetter(AnalogBoard& board, char letter) {
    AnalogBoard::EepromImage image = board.eeprom(kHeaderDevice);
    image[kHwidOffset + 1] = static_cast<std::uint8_t>(letter);
    board.setEeprom(kHeaderDevice, image);
}

} // namespace sim
