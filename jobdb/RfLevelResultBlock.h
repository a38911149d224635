#pragma once
// RF level results of one stage: per pair a 16-bit level, 65535 = none.

#include "jobdb/CellBlock.h"

#include <array>

namespace jobdb {

struct RfLevelEntry {
    std::uint16_t level = ResultsLayout::kNoLevel;
    bool holdsValue() const { return level != ResultsLayout::kNoLevel; }
};

class RfLevelResultBlock : public CellBlock<std::array<RfLevelEntry, ResultsLayout::kPairCount>> {
public:
    using CellBlock::CellBlock;

    // Out of range: 0, and the output holds 65535.
    int get(int pair, std::uint16_t* level) const;
    int set(int pair, std::uint16_t level, int notify);
    void copyTo(RfLevelResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb
