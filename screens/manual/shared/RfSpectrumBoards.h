#pragma once
// The boards as the RF spectrum screens (manual and sequence) set them up when they come up and put
// them back when they are left: the RF input path on the pair selected, the analyzer at its default
// configuration; the line bias off afterwards.

#include "core/model/BoardLines.h"
#include "platform/base/Event.h"

#include <cstdint>

class RfSpectrumBoards {
public:
    static constexpr std::uint8_t kInputPath = 0x10;

    // 1 when the board confirmed.
    static int setUp(BoardLines::Line board, plat::Event* cancel);
    static int putBack(BoardLines::Line board, plat::Event* cancel);
};
