/*
 * Appends and reads unsigned 16- and 32-bit numbers most significant byte first. putU32 is two
 * putU16 calls, high half first, so 0x12345678 appends 12 34 56 78. The readers need p to point at
 * two or four readable bytes.
 */
#pragma once
// Big-endian numbers in board request and reply bytes.

#include <cstdint>
#include <vector>

namespace bigEndian {

inline void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v >> 16));
    putU16(out, static_cast<std::uint16_t>(v));
}

inline std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

} // namespace bigEndian
