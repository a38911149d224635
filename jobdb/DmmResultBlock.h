#pragma once
// DMM results of one stage: per pair the rows 0 VDC, 1 VAC, 2 RES, 3 CAP, 4 AFOM; per wire the
// current rows 0 IDC, 1 IAC.

#include "jobdb/CellBlock.h"

#include <array>

namespace jobdb {

class DmmResultBlock : public CellBlock<std::array<std::array<ResultCell, 5>, ResultsLayout::kPairCount>,
                                        std::array<std::array<ResultCell, 2>, ResultsLayout::kWireCount>> {
public:
    static constexpr int kPairRows = 5;
    static constexpr int kWireRows = 2;

    using CellBlock::CellBlock;

    // Out of range: 0, and the outputs hold the no-value mark (value 0, range 0, '@').
    int getPairCell(int pair, int row, std::uint16_t* value, std::uint8_t* range, std::uint8_t* state) const;
    int getWireCell(int wire, int row, std::uint16_t* value, std::uint8_t* range, std::uint8_t* state) const;
    // 1 when something changed (also only the unsaved flag); 0 out of range or unchanged.
    int setPairCell(int pair, int row, std::uint16_t value, std::uint8_t range, std::uint8_t state,
                    int notify);
    int setWireCell(int wire, int row, std::uint16_t value, std::uint8_t range, std::uint8_t state,
                    int notify);

    // Copies the data; the other block's flags are not touched and nobody is notified.
    void copyTo(DmmResultBlock& other) const { copyCellsTo(other); }

    // A clear also tells the DMM display.
    int clearLocked(int notify, PendingNotifications& pending) override;
};

} // namespace jobdb
