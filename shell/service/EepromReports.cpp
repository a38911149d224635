/*
 * Formats two text reports from a caller-supplied EEPROM image, with each line ending in CR LF.
 * Both reports read kImageSize bytes from the pointer.
 */
#include "shell/service/EepromReports.h"

#include "platform/base/DebugOutput.h"

namespace EepromReports {

// For example, 0x01 and 0x2C give 300, which becomes 30.0.
double resistorValue(std::uint8_t high, std::uint8_t low) { return ((high << 8) | low) / 10.0; }

std::string resistors(const std::uint8_t* image, std::uint32_t tick) {
    std::string out = plat::formatString("%u 964 Entered ============================\r\n", tick);
    const std::uint8_t* r = image + kResistorOffset;
    for (int i = 0; i < kResistors; ++i)
        out += plat::formatString("Resistor%d=[0x%2.2X%2.2X] => %f ", i + 1, r[2 * i], r[2 * i + 1],
                                  resistorValue(r[2 * i], r[2 * i + 1]));
    out += "\r\n";
    // Steps by two, so this line shows only R1, R3, R5 and R7, with two decimals.
    for (int i = 0; i < kResistors; i += 2)
        out += plat::formatString("R%d=0x%2.2X%2.2X %6.2f ", i + 1, r[2 * i], r[2 * i + 1],
                                  resistorValue(r[2 * i], r[2 * i + 1]));
    out += "\r\n===============================================\r\n";
    return out;
}

std::string imageDump(const std::uint8_t* image, bool shieldLimit, bool plusHW) {
    std::string out;
    // kImageSize / kRowBytes gives 32 rows. %02X sets only a minimum width, so offsets from 0x100
    // print three digits, up to 0x3E0.
    for (std::size_t row = 0; row < kImageSize; row += kRowBytes) {
        out += plat::formatString("0x%02X: ", static_cast<unsigned>(row));
        for (std::size_t i = 0; i < kRowBytes; ++i) {
            out += plat::formatString("%02X", image[row + i]);
            // A space after every fourth byte splits each row into eight groups.
            if (i % 4 == 3) out += ' ';
        }
        out += "\r\n";
    }
    for (std::size_t row = 0; row < kImageSize; row += kRowBytes) {
        std::string chars = ":";
        for (std::size_t i = 0; i < kRowBytes; ++i) {
            const std::uint8_t c = image[row + i];
            // Bytes outside printable ASCII 0x20..0x7E show as a dot.
            chars += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
        }
        chars += ':';
        out += plat::formatString("0x%02X: %s", static_cast<unsigned>(row), chars.c_str()) + "\r\n";
    }
    out += plat::formatString("Max2nd:%s, PlusHW: %s", shieldLimit ? "Shield" : "Green", plusHW ? "TRUE" : "FALSE");
    return out + "\r\n";
}

} // namespace EepromReports
