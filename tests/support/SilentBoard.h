#pragma once
// A board that does not answer, as its link finds it: frames to it unanswered, the eighth a second
// after the first (the tick moved on for the rest, then back).

#include "core/comm/BoardAnswering.h"

#include "platform/base/Tick.h"

#include <cstdint>

namespace testsupport {

inline void silence(BoardAnswering& board) {
    board.sent();
    plat::setTickOffsetForTest(BoardAnswering::kSilentAfterMs);
    for (std::uint32_t i = 1; i < BoardAnswering::kSilentAfterSends; ++i)
        board.sent();
    plat::setTickOffsetForTest(0);
}

} // namespace testsupport
