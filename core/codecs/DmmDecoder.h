#pragma once
// Decodes the measurement of a DMM reply (codes 28/29, bytes 0-3) into a reading. Pure: the current
// scale (PlusHW) and the hardware generation are given by the caller.

#include "core/codecs/DmmReading.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// data holds at least four bytes; nothing when the reply is refused. Scaled values that do not fit 16
// bits are reported as over range.
std::optional<DmmReading> decodeDmmMeasurement(const std::uint8_t* data, std::size_t length, bool plusHW,
                                               std::uint8_t hardwareGeneration);
