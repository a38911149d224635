#pragma once
// Audio results of one stage: per pair a level (65535 = none) and a correlation (-1 = none).

#include "jobdb/CellBlock.h"

#include <array>

namespace jobdb {

struct AudioEntry {
    std::uint32_t level = ResultsLayout::kNoLevel;
    std::int32_t correlation = ResultsLayout::kNoCorrelation;
    bool holdsValue() const {
        return level != ResultsLayout::kNoLevel || correlation != ResultsLayout::kNoCorrelation;
    }
    bool operator==(const AudioEntry&) const = default;
};

class AudioResultBlock : public CellBlock<std::array<AudioEntry, ResultsLayout::kPairCount>> {
public:
    using CellBlock::CellBlock;

    // Out of range: 0, and the outputs hold 65535 / -1.
    int get(int pair, std::uint32_t* level, std::int32_t* correlation) const;
    int set(int pair, std::uint32_t level, std::int32_t correlation, int notify);
    void copyTo(AudioResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb
