#pragma once
// Pair classification results of the Disconnected stage: per pair the rows 0 DC voltage,
// 1 AC voltage, 2 second DC voltage, 3 resistance, 4 line balance.

#include "jobdb/ResultBlock.h"

#include <array>

namespace jobdb {

class ClassifyResultBlock : public ResultBlock {
public:
    static constexpr int kRows = 5;

    using ResultBlock::ResultBlock;

    // Out of range: 0, and the outputs hold the no-value mark (value 0, second byte 0, '@').
    int getCell(int pair, int row, std::uint16_t* value, std::uint8_t* second, std::uint8_t* state) const;
    int setCell(int pair, int row, std::uint16_t value, std::uint8_t second, std::uint8_t state, int notify);
    void copyTo(ClassifyResultBlock& other) const;

    void copyDataLocked(ResultBlock& other) const override;
    void resetDataLocked() override;
    bool holdsNoValueLocked() const override;

private:
    std::array<std::array<ResultCell, kRows>, ResultsLayout::kPairCount> cells_{};
};

} // namespace jobdb
