#pragma once
// A span of the RF spectrum in kHz: its low and high edge and the marker (the value) in it; the shape
// of the three frequency ranges the spectrum screens share.

#include <cstdint>

struct RfSpan {
    std::int32_t low = 0;
    std::int32_t value = 0;
    std::int32_t high = 0;
    std::int32_t width() const { return high - low; }
    bool contains(std::int32_t f) const { return f >= low && f <= high; }
    bool operator==(const RfSpan&) const = default;
};
