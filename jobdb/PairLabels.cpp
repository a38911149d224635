/*
 * Converts natural pair indices to and from wire labels. Mode 0 and the reverse lookups go to
 * WireMap, while the shield and earth modes are handled here.
 */
#include "jobdb/PairLabels.h"

#include "core/wires/WireMap.h"

namespace jobdb {

bool PairLabels::naturalPairToWires(int pair, int mode, int& a, int& b) {
    a = b = 0;
    if (mode == 0) {
        int i = 0, j = 0;
        if (!WireMap::pairPositions(pair, &i, &j)) return false;
        a = i + 1;
        b = j + 1;
        return true;
    }
    // Modes 1 and 2 pair wire pair+1 with a fixed lead, only with PlusHW on and for cells 0..7;
    // e.g. pair 3 in mode 2 gives wires 4 and 11.
    if ((mode == 1 || mode == 2) && plusHW() && pair >= 0 && pair <= 7) {
        a = pair + 1;
        b = mode == 1 ? kShieldLead : kEarthLead;
        return true;
    }
    return false;
}

bool PairLabels::wiresToNaturalPair(int a, int b, int& pair) {
    pair = 0;
    return WireMap::wiresToNaturalPair(a, b, &pair) != 0;
}

bool PairLabels::naturalPositionOfWire(int wire, int& position) {
    return WireMap::naturalPositionOfWire(wire, &position) != 0;
}

} // namespace jobdb
