#pragma once
// What the wire map needs of the current pair selection: the pair mode (0 = pairs of the eight wires,
// 1 = each wire against lead 12, 2 = each wire against lead 11) and the matrix-hardware flag.

#include <cstdint>

class PairModeSource {
public:
    virtual ~PairModeSource() = default;
    virtual std::uint8_t pairModeForWires() const = 0;
    virtual std::uint32_t plusHW() const = 0;
};
