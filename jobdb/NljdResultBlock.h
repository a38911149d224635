#pragma once
// NLJD results of the Open Circuit stage: per pair the power byte and the 2nd- and 3rd-harmonic
// values (65535 = none). The power byte alone does not make a pair hold a value, and a reset sets the
// harmonic values back to 65535 and leaves the power bytes.

#include "jobdb/CellBlock.h"

#include <array>

namespace jobdb {

struct NljdEntry {
    std::uint8_t power = 0;
    std::uint16_t second = ResultsLayout::kNoLevel;
    std::uint16_t third = ResultsLayout::kNoLevel;
    bool holdsValue() const { return second != ResultsLayout::kNoLevel || third != ResultsLayout::kNoLevel; }
    void reset() { second = third = ResultsLayout::kNoLevel; }
    bool operator==(const NljdEntry&) const = default;
};

class NljdResultBlock : public CellBlock<std::array<NljdEntry, ResultsLayout::kPairCount>> {
public:
    using CellBlock::CellBlock;

    // Out of range: 0, and the outputs hold power 0 and 65535 / 65535.
    int get(int pair, std::uint8_t* power, std::uint16_t* second, std::uint16_t* third) const;
    int set(int pair, std::uint8_t power, std::uint16_t second, std::uint16_t third, int notify);
    void copyTo(NljdResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb
