/*
 * Answers the NLJD reading request (35) from the transmitter set-up stored on the board under code
 * 32. When that set-up has bit 0x10, a power above 0 and relays that map to wires, it returns the
 * second and third harmonic levels from JunctionModel as big-endian words padded to 12 bytes;
 * otherwise it returns a single zero byte.
 */
#include "sim/AnalogNljd.h"

#include "sim/JunctionModel.h"
#include "sim/RelayMap.h"

namespace sim {

void AnalogNljd::install() {
    board_.setHandler(35, [this](std::uint8_t code, Board::Data) { return onReading(code); });
}

std::optional<Reply> AnalogNljd::onReading(std::uint8_t code) {
    const Board::Bytes setup = board_.state(32); // flags, relays, power, tone, level, last
    int wireA = 0, wireB = 0;
    if (setup.size() < 7 || !(setup[0] & 0x10) || setup[3] == 0 ||
        !relaysToWires(setup[1], setup[2], wireA, wireB))
        return Reply{code, {0}};
    const JunctionModel junctions(line_);
    // Both harmonics of one reading get the same seed, and each new reading gets the next one.
    const std::uint32_t seed = ++readings_;
    const unsigned second = junctions.reading(wireA, wireB, 2, setup[3], seed);
    const unsigned third = junctions.reading(wireA, wireB, 3, setup[3], seed);
    Board::Bytes data{static_cast<std::uint8_t>(second >> 8), static_cast<std::uint8_t>(second),
                      static_cast<std::uint8_t>(third >> 8), static_cast<std::uint8_t>(third)};
    data.resize(12, 0);
    return Reply{code, data};
}

} // namespace sim
