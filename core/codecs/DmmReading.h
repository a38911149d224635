#pragma once
// One DMM reading as every layer passes it on: the decoder makes it from a reply, the feature and its
// observable readings keep it, the ranging steps on it, the formatting shows it and the results store
// it (as the job file's flags, range and value columns). value is the board's raw 16-bit value, flags
// the reading flags of DmmCodes.h.

#include "core/codecs/DmmFunction.h"

#include <cstdint>

struct DmmReading {
    std::uint16_t value = 0;
    std::uint8_t flags = 0;
    std::uint8_t range = 0;
    DmmFunction function = DmmFunction::Vdc;

    bool operator==(const DmmReading&) const = default;

    // No reading yet (what a measurement loop waits to see replaced).
    static constexpr DmmReading pending(DmmFunction f) { return {0, dmm::kPending, 0, f}; }
};
