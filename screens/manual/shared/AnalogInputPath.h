#pragma once
// The analog front end's input path as a test screen sets it up outside a run: on the SMC, the
// speaker's source back to the analog line; on the analog board, the mode in use kept under `keep`
// with the screen's path bits added, and the line bias off. Each returns 1 when the board confirmed.

#include "core/model/BoardLines.h"
#include "platform/base/Event.h"

#include <cstdint>

class AnalogInputPath {
public:
    static constexpr std::uint32_t kBoardTries = 5;
    static constexpr std::uint8_t kKeepAll = 0xFF;
    // The path bits (0x38) cleared before the screen's own are added.
    static constexpr std::uint8_t kKeepOthers = 0xC7;

    static int speakerToLine(plat::Event* cancel = nullptr);
    // A screen's set-up of a board that is no more than this: the SMC's part, the analog board's part,
    // nothing for the PBX board.
    static int setUp(BoardLines::Line board, std::uint8_t keep, std::uint8_t path, plat::Event* cancel);
    static int select(std::uint8_t keep, std::uint8_t path, plat::Event* cancel = nullptr);
};
