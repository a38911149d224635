#pragma once
// The wire labels (PRI, SEC) under which result cells are stored, from the natural pair index and
// back. The pair mode is always given by the caller: the tables label each cell with the mode its
// data was taken in and never change or read the operator's current pair mode.
//
// Mode 0: pair 0 = wires 1-2, 1 = 1-3, ... 6 = 1-8, 7 = 2-3, ... 27 = 7-8. Mode 1: cell k = wire k+1
// against lead 12 (shield); mode 2: against lead 11 (earth); both only on hardware that reaches those
// leads (PlusHW) and only for cells 0..7.

#include <atomic>

namespace jobdb {

class PairLabels {
public:
    static constexpr int kShieldLead = 12;
    static constexpr int kEarthLead = 11;

    // False (and both wires 0) when the cell has no wire pair under the mode.
    static bool naturalPairToWires(int pair, int mode, int& a, int& b);
    // a must be 1..8 and differ from b; b = 12 or 11 gives a - 1; otherwise b 1..8 gives the natural
    // pair of (min, max). The mode plays no part.
    static bool wiresToNaturalPair(int a, int b, int& pair);
    // Wire cells: cell p is wire p + 1.
    static int naturalWireAtPosition(int position) { return position + 1; }
    static bool naturalPositionOfWire(int wire, int& position);

    // Whether the input matrix reaches the shield and earth leads; set once at start-up from the pair
    // selection's hardware flag.
    static void setPlusHW(bool on) { plusHW_ = on; }
    static bool plusHW() { return plusHW_.load(); }

private:
    static inline std::atomic<bool> plusHW_{false};
};

} // namespace jobdb
