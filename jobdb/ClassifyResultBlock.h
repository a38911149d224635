#pragma once
// Pair classification results of the Disconnected stage: per pair the rows 0 DC voltage,
// 1 AC voltage, 2 second DC voltage, 3 resistance, 4 line balance.

#include "jobdb/CellBlock.h"

#include <array>

namespace jobdb {

class ClassifyResultBlock
    : public CellBlock<std::array<std::array<ResultCell, 5>, ResultsLayout::kPairCount>> {
public:
    static constexpr int kRows = 5;

    using CellBlock::CellBlock;

    // Out of range: 0, and the outputs hold the no-value mark (value 0, second byte 0, '@').
    int getCell(int pair, int row, std::uint16_t* value, std::uint8_t* second, std::uint8_t* state) const;
    int setCell(int pair, int row, std::uint16_t value, std::uint8_t second, std::uint8_t state, int notify);
    void copyTo(ClassifyResultBlock& other) const { copyCellsTo(other); }
};

} // namespace jobdb
