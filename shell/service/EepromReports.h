#pragma once
// The two service reports over the analog board's EEPROM image (the 1,024-byte window of its last
// replies): the eight calibration resistors, and the whole image as hexadecimal and character rows with
// the wire limit and hardware-generation flag.

#include <cstddef>
#include <cstdint>
#include <string>

namespace EepromReports {

// The resistors are eight big-endian 16-bit values in tenths of an ohm from this offset of the image.
inline constexpr std::size_t kResistorOffset = 64;
inline constexpr int kResistors = 8;
inline constexpr std::size_t kImageSize = 1024;
inline constexpr std::size_t kRowBytes = 32;

double resistorValue(std::uint8_t high, std::uint8_t low);
// "%u 964 Entered ..." to the closing line; `image` holds kImageSize bytes.
std::string resistors(const std::uint8_t* image, std::uint32_t tick);
// `shieldLimit`: the second wire may reach the shield (wire 12), else only the green wire.
std::string imageDump(const std::uint8_t* image, bool shieldLimit, bool plusHW);

} // namespace EepromReports
