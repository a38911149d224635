/*
 * Keeps the wire order as one 32-bit value. Position p owns bits 4p..4p+3: the low three bits are
 * the wire code (wire number minus 1), and bit 3 marks that wire available. Ordered pairs index
 * the 28 position pairs of that order and natural pairs the 28 pairs of wire numbers; conversions
 * between them pass through wire numbers. The pair mode and the matrix-hardware flag come from an
 * optional PairModeSource, and in modes 1 and 2 each pair is one wire against a fixed lead.
 */
#include "core/wires/WireMap.h"

#include "core/wires/BalancedPairs.h"
#include "core/wires/PairModeSource.h"

#include <algorithm>

namespace {
// Position p holds code p, with every availability bit clear.
constexpr std::uint32_t kNaturalOrder = 0x76543210u;
} // namespace

WireMap::WireMap() : ObservableInt(kInitial) {}

std::uint8_t WireMap::mode() const {
    // Without a source the map behaves as mode 0 without matrix hardware.
    return modeSource_ ? modeSource_->pairModeForWires() : 0;
}
bool WireMap::plusHW() const {
    return modeSource_ && modeSource_->plusHW() != 0;
}

// Pairs are numbered row by row over a < b: 0 is (0,1), 6 is (0,7), 7 is (1,2) and 27 is (6,7).
// Anything outside 0..27 gives false.
bool WireMap::pairPositions(int pair, int* i, int* j) {
    if (pair < 0 || pair >= kPairs) return false;
    int k = 0;
    for (int a = 0; a < kWires; ++a)
        for (int b = a + 1; b < kWires; ++b, ++k)
            if (k == pair) {
                *i = a;
                *j = b;
                return true;
            }
    return false;
}

int WireMap::pairOfPositions(int i, int j) {
    // The order of the two positions does not matter. Example: (3, 1) becomes (1, 3), giving
    // 1*14/2 + 1 = 8, which is the inverse of pairPositions.
    if (i > j) std::swap(i, j);
    // Pairs before row i: 7 + 6 + ... ; then the offset within the row.
    return i * (2 * kWires - i - 1) / 2 + (j - i - 1);
}

int WireMap::pairToWires(int pair, std::uint8_t* wireA, std::uint8_t* wireB) const {
    const std::uint8_t m = mode();
    // Modes 1 and 2 move the pair into keys 50..57 or 60..67, so only pairs 0..7 map there. Any
    // pair outside the mode's range leaves both wires 0 and returns 0.
    const int key = m == 0 ? pair : (m == 1 ? pair + 50 : pair + 60);
    const std::uint32_t v = value();
    std::uint8_t a = 0, b = 0;
    int i, j;
    if (key >= 0 && key <= 27 && pairPositions(key, &i, &j)) {
        a = static_cast<std::uint8_t>((nibble(v, i) & 7) + 1);
        b = static_cast<std::uint8_t>((nibble(v, j) & 7) + 1);
    } else if (key >= 50 && key <= 57) {
        a = static_cast<std::uint8_t>((nibble(v, key - 50) & 7) + 1);
        b = kLeadMode1;
    } else if (key >= 60 && key <= 67) {
        a = static_cast<std::uint8_t>((nibble(v, key - 60) & 7) + 1);
        b = kLeadMode2;
    }
    if (wireA) *wireA = a;
    if (wireB) *wireB = b;
    return a != 0 ? 1 : 0;
}

int WireMap::wiresToPair(int wireA, int wireB, int* pair) const {
    if (pair) *pair = 0;
    if (wireA < 1 || wireA > 8 || wireA == wireB) return 0;
    const std::uint8_t m = mode();
    int pa = 0;
    if (m == 1 || m == 2) {
        // A lead pair exists only with matrix hardware and only against that mode's lead. Its pair
        // number is the position of wireA.
        if (!plusHW() || wireB != (m == 1 ? kLeadMode1 : kLeadMode2) || !positionOfWire(wireA, &pa)) return 0;
        if (pair) *pair = pa;
        return 1;
    }
    int pb = 0;
    if (wireB < 1 || wireB > 8 || !positionOfWire(wireA, &pa) || !positionOfWire(wireB, &pb) || pa == pb)
        return 0;
    if (pair) *pair = pairOfPositions(std::min(pa, pb), std::max(pa, pb));
    return 1;
}

// Natural pairs ignore the order. In mode 0, pair p is the two positions from pairPositions read
// directly as wires; in modes 1 and 2, pair p is wire p+1 against the lead.
int WireMap::naturalPairToWires(int pair, std::uint8_t* wireA, std::uint8_t* wireB) const {
    std::uint8_t a = 0, b = 0;
    const std::uint8_t m = mode();
    int i, j;
    if (m == 0) {
        if (pairPositions(pair, &i, &j)) {
            a = static_cast<std::uint8_t>(i + 1);
            b = static_cast<std::uint8_t>(j + 1);
        }
    } else if (plusHW() && pair >= 0 && pair < kWires) {
        a = static_cast<std::uint8_t>(pair + 1);
        b = m == 1 ? kLeadMode1 : kLeadMode2;
    }
    if (wireA) *wireA = a;
    if (wireB) *wireB = b;
    return a != 0 ? 1 : 0;
}

int WireMap::wiresToNaturalPair(int wireA, int wireB, int* pair) {
    if (wireA < 1 || wireA > 8 || wireA == wireB) return 0;
    int p;
    // Either lead is accepted whatever the mode, because this function is static and has no mode
    // to check.
    if (wireB == kLeadMode1 || wireB == kLeadMode2)
        p = wireA - 1;
    else if (wireB >= 1 && wireB <= 8)
        p = pairOfPositions(std::min(wireA, wireB) - 1, std::max(wireA, wireB) - 1);
    else
        return 0;
    if (pair) *pair = p;
    return 1;
}

int WireMap::orderedToNaturalPair(int pair, int* natural) const {
    std::uint8_t a, b;
    // Converts through wire numbers. Example with the natural order in mode 0: ordered pair 8 is
    // wires 2 and 4, which is natural pair 8.
    return pairToWires(pair, &a, &b) && wiresToNaturalPair(a, b, natural);
}

int WireMap::naturalToOrderedPair(int natural, int* pair) const {
    std::uint8_t a, b;
    return naturalPairToWires(natural, &a, &b) && wiresToPair(a, b, pair);
}

int WireMap::wireAtPosition(int position, std::uint8_t* wire) const {
    if (position < 0 || position >= kWires) return 0;
    if (wire) *wire = static_cast<std::uint8_t>((nibble(value(), position) & 7) + 1);
    return 1;
}

int WireMap::positionOfWire(int wire, int* position) const {
    if (wire < 1 || wire > 8) return 0;
    return positionOfWireCode(wire - 1, position);
}

int WireMap::naturalWireAtPosition(int position, std::uint8_t* wire) {
    if (position < 0 || position >= kWires) return 0;
    if (wire) *wire = static_cast<std::uint8_t>(position + 1);
    return 1;
}

int WireMap::naturalPositionOfWire(int wire, int* position) {
    if (wire < 1 || wire > 8) return 0;
    if (position) *position = wire - 1;
    return 1;
}

std::uint8_t WireMap::wireCodeAt(int position) const {
    if (position < 0 || position >= kWires) return 255;
    return static_cast<std::uint8_t>(nibble(value(), position) & 7);
}

int WireMap::getWireCode(int position, std::uint8_t* code) const {
    if (position < 0 || position >= kWires) return 0;
    if (code) *code = wireCodeAt(position);
    return 1;
}

int WireMap::positionOfWireCode(int code, int* position) const {
    const std::uint32_t v = value();
    for (int p = 0; p < kWires; ++p) {
        if (static_cast<int>(nibble(v, p) & 7) == code) {
            if (position) *position = p;
            return 1;
        }
    }
    return 0;
}

int WireMap::isWireAvailable(int wire) const {
    if (plusHW()) {
        const std::uint8_t m = mode();
        // The current mode's lead counts as available only with matrix hardware. Every other wire
        // needs bit 3 of its own nibble.
        if ((m == 1 && wire == kLeadMode1) || (m == 2 && wire == kLeadMode2)) return 1;
    }
    int p;
    if (!positionOfWire(wire, &p)) return 0;
    return (nibble(value(), p) & 8) ? 1 : 0;
}

int WireMap::arePairWiresAvailable(int wireA, int wireB) const {
    return isWireAvailable(wireA) && isWireAvailable(wireB);
}

std::uint8_t WireMap::maskOfAvailableWires(std::uint32_t v) {
    std::uint8_t mask = 0;
    for (int p = 0; p < kWires; ++p)
        if (nibble(v, p) & 8) mask = static_cast<std::uint8_t>(mask | (1u << (nibble(v, p) & 7)));
    return mask;
}

std::uint8_t WireMap::availableWireMask() const {
    return maskOfAvailableWires(value());
}

int WireMap::setAvailableWires(std::uint8_t mask, int notifyObservers) {
    const std::uint32_t v = value();
    std::uint32_t out = 0;
    for (int p = 0; p < kWires; ++p) {
        const std::uint32_t code = nibble(v, p) & 7;
        const std::uint32_t avail = (mask >> code) & 1;
        // Each nibble keeps its code and takes bit 3 from the mask bit of that code.
        out |= (code | (avail << 3)) << (4 * p);
    }
    return set(static_cast<std::int32_t>(out), notifyObservers);
}

std::uint32_t WireMap::getOrder() const {
    return value() & 0x77777777u;
}

int WireMap::setOrder(std::uint32_t order, int notifyObservers) {
    // Availability follows the wires: each wire keeps the flag it had, wherever the new order
    // places it.
    const std::uint8_t mask = availableWireMask();
    std::uint32_t out = 0;
    for (int p = 0; p < kWires; ++p) {
        const std::uint32_t code = nibble(order, p) & 7;
        out |= (code | (((mask >> code) & 1u) << 3)) << (4 * p);
    }
    return set(static_cast<std::int32_t>(out), notifyObservers);
}

int WireMap::swapPositions(int p, int q, int notifyObservers) {
    if (p < 0 || q < 0 || p >= kWires || q >= kWires || p == q) return 0;
    const std::uint32_t v = value();
    const std::uint32_t np = nibble(v, p), nq = nibble(v, q);
    // Whole nibbles swap, so each wire carries its availability with it. The result is 1 once the
    // positions are valid.
    std::uint32_t out = v & ~((0xFu << (4 * p)) | (0xFu << (4 * q)));
    out |= (nq << (4 * p)) | (np << (4 * q));
    set(static_cast<std::int32_t>(out), notifyObservers);
    return 1;
}

int WireMap::resetOrder(int notifyObservers) {
    return setOrder(kNaturalOrder, notifyObservers);
}

void WireMap::getOrderDetails(std::uint32_t codes[8], std::uint32_t available[8],
                              std::uint8_t pairBytes[28]) const {
    const std::uint32_t v = value();
    for (int p = 0; p < kWires; ++p) {
        // Codes lose the availability bit only when available is also requested; otherwise each
        // code is the full nibble.
        if (codes) codes[p] = available ? (nibble(v, p) & 7) : nibble(v, p);
        if (available) available[p] = (nibble(v, p) >> 3) & 1;
    }
    if (pairBytes) {
        // Each byte holds the two positions' full nibbles, high then low, in pairPositions order,
        // so 28 bytes are needed.
        int k = 0;
        for (int i = 0; i < kWires; ++i)
            for (int j = i + 1; j < kWires; ++j)
                pairBytes[k++] = static_cast<std::uint8_t>(nibble(v, i) * 16 + nibble(v, j));
    }
}

int findPairForWire(const WireMap& map, const BalancedPairs& balanced, int wire, std::uint8_t* wireA,
                    std::uint8_t* wireB) {
    auto give = [&](int a, int b) {
        if (wireA) *wireA = static_cast<std::uint8_t>(a);
        if (wireB) *wireB = static_cast<std::uint8_t>(b);
        return 1;
    };
    // Once any balanced pair exists, only those pairs are offered, and a wire outside all of them
    // gets 0.
    if (balanced.count() > 0) {
        int n = 0;
        std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
        balanced.getAll(&n, as, bs, nullptr);
        for (int k = 0; k < n; ++k)
            if (as[k] == wire || bs[k] == wire) return give(as[k], bs[k]);
        return 0;
    }
    const bool natural = map.getOrder() == kNaturalOrder;
    // These are the standard partner wires. The wire's partner pair is taken when both its wires
    // are available; otherwise the search falls through to the ordered pairs.
    static constexpr int kPartners[4][2] = {{1, 2}, {3, 6}, {4, 5}, {7, 8}};
    for (const auto& pr : kPartners) {
        if (pr[0] != wire && pr[1] != wire) continue;
        if (map.arePairWiresAvailable(pr[0], pr[1])) {
            // Under any order other than the natural one, the 4-5 pair is given as 5, 4.
            if (pr[0] == 4 && !natural) return give(5, 4);
            return give(pr[0], pr[1]);
        }
        break;
    }
    std::uint8_t a, b;
    // The search tries an available ordered pair containing the wire first, then any available
    // pair at all. It gives 0 when none is available.
    for (int pair = 0; pair < WireMap::kPairs; ++pair)
        if (map.pairToWires(pair, &a, &b) && (a == wire || b == wire) && map.arePairWiresAvailable(a, b))
            return give(a, b);
    for (int pair = 0; pair < WireMap::kPairs; ++pair)
        if (map.pairToWires(pair, &a, &b) && map.arePairWiresAvailable(a, b)) return give(a, b);
    return 0;
}
