#pragma once
// Decodes the measurement of a DMM reply (codes 28/29, bytes 0-3) into a reading. Pure: the current
// scale (PlusHW) and the hardware generation are given by the caller.

#include <cstddef>
#include <cstdint>

struct DmmDecoded {
    bool accepted = false; // false: the reply is refused
    std::uint16_t value = 0;
    std::uint8_t function = 0;
    std::uint8_t range = 0;
    std::uint8_t flags = 0;
};

// data holds at least four bytes. Scaled values that do not fit 16 bits are reported as over range.
DmmDecoded decodeDmmMeasurement(const std::uint8_t* data, std::size_t length, bool plusHW,
                                std::uint8_t hardwareGeneration);
