/*
 * Converts between byte buffers and the TZI fields, always least significant byte first. le32 and
 * put32 handle 4-byte biases. unpackTime and packTime handle 16-byte times as eight 16-bit fields
 * in SystemTime's field order. The caller must supply 4 or 16 valid bytes.
 */
#pragma once
// Little-endian packing of the registry's "TZI" value (biases and SYSTEMTIME dates).

#include "jobdb/data/SystemTime.h"

#include <cstdint>

namespace jobdb::RegistryTz {

inline std::int32_t le32(const std::uint8_t* p) {
    // The top byte is widened to unsigned before shifting into bit 31, so no signed overflow
    // occurs. Bytes 2C 01 00 00 give 300.
    return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

inline SystemTime unpackTime(const std::uint8_t* p) {
    std::uint16_t f[8];
    for (int i = 0; i < 8; ++i)
        f[i] = static_cast<std::uint16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return SystemTime{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

inline void packTime(const SystemTime& t, std::uint8_t* p) {
    // Fields are written in the same order unpackTime reads them, so the two functions round-trip.
    const std::uint16_t f[8] = {t.wYear, t.wMonth,  t.wDayOfWeek, t.wDay,
                                t.wHour, t.wMinute, t.wSecond,    t.wMilliseconds};
    for (int i = 0; i < 8; ++i) {
        p[2 * i] = static_cast<std::uint8_t>(f[i] & 0xFF);
        p[2 * i + 1] = static_cast<std::uint8_t>(f[i] >> 8);
    }
}

inline void put32(std::uint8_t* p, std::int32_t v) {
    // The value goes through unsigned so that negative biases shift without sign issues; -1
    // becomes four FF bytes.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

} // namespace jobdb::RegistryTz
