#pragma once
// RF antenna results of one stage: one low-band and one high-band level for the whole stage,
// 65535 = none.

#include "jobdb/CellBlock.h"

namespace jobdb {

struct RfAntennaEntry {
    std::uint16_t low = ResultsLayout::kNoLevel;
    std::uint16_t high = ResultsLayout::kNoLevel;
    bool holdsValue() const { return low != ResultsLayout::kNoLevel || high != ResultsLayout::kNoLevel; }
};

class RfAntennaResultBlock : public CellBlock<RfAntennaEntry> {
public:
    using CellBlock::CellBlock;

    int get(std::uint16_t* low, std::uint16_t* high) const;
    int set(std::uint16_t low, std::uint16_t high, int notify);
    void copyTo(RfAntennaResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb
