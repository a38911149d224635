/*
 * Converts between pair numbers and wire numbers for eight wires. Mode 0 numbers the 28 wire pairs
 * in order (1,2)…(1,8), (2,3)…(7,8). Modes 1 and 2 map pairs 0 to 7 onto one wire together with
 * the shield lead or the earth lead. wiresToNaturalPair is the inverse of naturalPairToWires.
 */
#include "jobdb/data/PairLabels.h"

namespace jobdb {

bool PairLabels::naturalPairToWires(int pair, int mode, int& a, int& b) {
    a = b = 0;
    if (mode == 0) {
        // Wires 1 to 7 take 7, 6, …, 1 pairs each, which adds up to 28 pairs.
        if (pair < 0 || pair > 27) return false;
        int k = pair;
        // Subtracts each wire's span until k falls inside one. For pair 7: wire 1 spans 7, so k
        // becomes 0, and wire 2 gives (2,3).
        for (int i = 1; i <= 7; ++i) {
            const int span = 8 - i;
            if (k < span) {
                a = i;
                b = i + 1 + k;
                return true;
            }
            k -= span;
        }
        return false;
    }
    // The shield and earth forms need plusHW(). Pair p uses wire p+1.
    if ((mode == 1 || mode == 2) && plusHW() && pair >= 0 && pair <= 7) {
        a = pair + 1;
        b = mode == 1 ? kShieldLead : kEarthLead;
        return true;
    }
    return false;
}

bool PairLabels::wiresToNaturalPair(int a, int b, int& pair) {
    pair = 0;
    if (a < 1 || a > 8 || a == b) return false;
    // The reverse mapping skips the plusHW() check. Any wire from 1 to 8 with either lead maps to
    // pair a-1.
    if (b == kShieldLead || b == kEarthLead) {
        pair = a - 1;
        return true;
    }
    if (b < 1 || b > 8) return false;
    // The order of the two wires does not matter: (3,2) and (2,3) both give the same pair.
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    // Pairs before wire lo's first pair: sum of (8 - i) for i < lo.
    int index = 0;
    for (int i = 1; i < lo; ++i)
        index += 8 - i;
    // For wires (2,3), lo is 2. The loop adds 7 for wire 1, so the pair is 7 + 0 = 7.
    pair = index + (hi - lo - 1);
    return true;
}

bool PairLabels::naturalPositionOfWire(int wire, int& position) {
    if (wire < 1 || wire > 8) return false;
    position = wire - 1;
    return true;
}

} // namespace jobdb
