#pragma once
// A DMM or classify cell: a 16-bit raw value, a range code (classify: its second byte) and a state
// character, '@' meaning no value.

#include "jobdb/ResultsLayout.h"

#include <cstdint>

namespace jobdb {

struct ResultCell {
    std::uint16_t value = 0;
    std::uint8_t range = 0;
    std::uint8_t state = ResultsLayout::kNoValueState;

    bool holdsValue() const { return state != ResultsLayout::kNoValueState; }
    bool operator==(const ResultCell&) const = default;
};

} // namespace jobdb
