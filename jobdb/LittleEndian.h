#pragma once
// Trace data is stored as the device keeps it: IEEE-754 doubles in little-endian byte order,
// whatever the host's order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace jobdb::LittleEndian {

inline void fromDoubles(const double* values, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(values[i]);
        for (int b = 0; b < 8; ++b)
            out[i * 8 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
}

inline void toDoubles(const std::uint8_t* bytes, std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<std::uint64_t>(bytes[i * 8 + b]) << (8 * b);
        out[i] = std::bit_cast<double>(bits);
    }
}

} // namespace jobdb::LittleEndian
