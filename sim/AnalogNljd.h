#pragma once
// The analog board's NLJD receiver in the simulator: reply 35 carries 12 bytes (2nd and 3rd harmonic
// levels, big-endian, then padding) while the transmitter set-up (32) has bit 0x10 and a power above
// 0, else a single byte. The levels come from the scenario's junctions on the set-up's pair
// (JunctionModel).

#include "sim/Board.h"
#include "sim/LineModel.h"

namespace sim {

class AnalogNljd {
public:
    AnalogNljd(Board& board, const LineModel& line) : board_(board), line_(line) {}
    void install();

private:
    std::optional<Reply> onReading(std::uint8_t code);

    Board& board_;
    const LineModel& line_;
    std::uint32_t readings_ = 0; // noise seed, under the board's lock
};

} // namespace sim
