#pragma once
// RF level results of one stage: per pair a 16-bit level, 65535 = none.

#include "jobdb/ResultBlock.h"

#include <array>

namespace jobdb {

class RfLevelResultBlock : public ResultBlock {
public:
    using ResultBlock::ResultBlock;

    // Out of range: 0, and the output holds 65535.
    int get(int pair, std::uint16_t* level) const;
    int set(int pair, std::uint16_t level, int notify);
    void copyTo(RfLevelResultBlock& other) const;

    void copyDataLocked(ResultBlock& other) const override;
    void resetDataLocked() override;
    bool holdsNoValueLocked() const override;

private:
    std::array<std::uint16_t, ResultsLayout::kPairCount> levels_ = filled();
    static std::array<std::uint16_t, ResultsLayout::kPairCount> filled();
};

} // namespace jobdb
