#pragma once
// The analog front end as both FDR screens set it up outside a run: the FDR input path with the speaker
// on the line, the line bias off and the load sweep on the selected pair; on leaving, the bias off and
// the stop sweep.

#include "core/model/BoardLines.h"
#include "platform/base/Event.h"

#include <cstdint>

class FdrFrontEnd {
public:
    static constexpr std::uint32_t kBoardTries = 5;
    static constexpr std::uint16_t kSweepStart = 1, kSweepStop = 4096;
    static constexpr std::uint8_t kSweepStep = 4, kSweepDwell = 10;

    // On the SMC the speaker silenced and its source 0; on the analog board the FDR input path added to
    // the mode in use, the bias off, the load sweep. 1 when the board confirmed.
    static int prepare(BoardLines::Line board, plat::Event* cancel = nullptr);
    // The bias off and the stop sweep on the selected pair; the cancel object ends their requests.
    static int stopSweep(BoardLines::Line board, plat::Event* cancel = nullptr);

private:
    static int writeSweep(std::uint8_t command, plat::Event* cancel = nullptr);
};
