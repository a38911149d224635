#pragma once
// RF antenna results of one stage: one low-band and one high-band level for the whole stage,
// 65535 = none.

#include "jobdb/ResultBlock.h"

namespace jobdb {

class RfAntennaResultBlock : public ResultBlock {
public:
    using ResultBlock::ResultBlock;

    int get(std::uint16_t* low, std::uint16_t* high) const;
    int set(std::uint16_t low, std::uint16_t high, int notify);
    void copyTo(RfAntennaResultBlock& other) const;

    void copyDataLocked(ResultBlock& other) const override;
    void resetDataLocked() override;
    bool holdsNoValueLocked() const override;

private:
    std::uint16_t low_ = ResultsLayout::kNoLevel;
    std::uint16_t high_ = ResultsLayout::kNoLevel;
};

} // namespace jobdb
