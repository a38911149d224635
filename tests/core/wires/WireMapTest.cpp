/*
 * Tests for WireMap, which numbers the 28 pairs that eight wires make and keeps an order of wire
 * positions that can be changed. Pairs are numbered either over the current order ("ordered") or
 * over wires 1 to 8 ("natural"), and the map also tracks which wires are available. A
 * PairModeSource switches in modes that pair wires with wire 12 or 11, which wiresToPair accepts
 * only while its plusHW flag is set. findPairForWire combines the map with BalancedPairs.
 */
#include "core/wires/WireMap.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/PairModeSource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// A stub source whose mode and hardware flag the tests set directly.
struct Mode : PairModeSource {
    std::uint8_t mode = 0;
    std::uint32_t plus = 0;
    std::uint8_t pairModeForWires() const override { return mode; }
    std::uint32_t plusHW() const override { return plus; }
};
} // namespace

TEST(WireMap, PairNumberingFollowsTheOperatorsOrder) {
    WireMap map;
    std::uint8_t a, b;
    struct Case {
        int pair, a, b;
    } natural[] = {{0, 1, 2}, {6, 1, 8}, {7, 2, 3}, {13, 3, 4}, {27, 7, 8}};
    for (const auto& c : natural) {
        ASSERT_EQ(map.pairToWires(c.pair, &a, &b), 1) << c.pair;
        EXPECT_EQ(a, c.a) << c.pair;
        EXPECT_EQ(b, c.b) << c.pair;
        int back = -1;
        // wiresToPair accepts the two wires in either order.
        EXPECT_EQ(map.wiresToPair(c.b, c.a, &back), 1);
        EXPECT_EQ(back, c.pair);
    }
    // 28 is one past the last pair; the failed call writes 0 into a.
    EXPECT_EQ(map.pairToWires(28, &a, &b), 0);
    EXPECT_EQ(a, 0);

    // Swapping positions 0 and 7 puts wire 8 where wire 1 was, so ordered pair 0 becomes 8-2. In
    // natural numbering 2-8 is wire 2's sixth pair: 7 + 5 = 12.
    ASSERT_EQ(map.swapPositions(0, 7, 0), 1);
    map.pairToWires(0, &a, &b);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 2);
    int natural0 = -1;
    ASSERT_EQ(map.orderedToNaturalPair(0, &natural0), 1);
    EXPECT_EQ(natural0, 12); // wires 2-8 in the natural numbering
    int ordered = -1;
    ASSERT_EQ(map.naturalToOrderedPair(12, &ordered), 1);
    EXPECT_EQ(ordered, 0);
    // resetOrder returns 1 when it changes the order and 0 when the order is already kInitial.
    EXPECT_EQ(map.resetOrder(0), 1);
    EXPECT_EQ(map.get(), WireMap::kInitial);
    EXPECT_EQ(map.resetOrder(0), 0);
}

TEST(WireMap, EveryPairRoundTripsInTheNaturalAndASwappedOrder) {
    WireMap map;
    for (int swapped = 0; swapped < 2; ++swapped) {
        if (swapped) map.setOrder(0x16543270u, 0); // positions 1 and 6 exchanged: wires 8 and 2 traded places
        // For every pair, the ordered and natural numbers must map back to each other and to the
        // same two wires, though the natural pair may list them the other way round.
        for (int pair = 0; pair < WireMap::kPairs; ++pair) {
            std::uint8_t a = 0, b = 0;
            ASSERT_EQ(map.pairToWires(pair, &a, &b), 1) << pair;
            int back = -1, natural = -1, ordered = -1;
            EXPECT_EQ(map.wiresToPair(a, b, &back), 1);
            EXPECT_EQ(back, pair) << "order " << swapped;
            ASSERT_EQ(map.orderedToNaturalPair(pair, &natural), 1);
            ASSERT_EQ(map.naturalToOrderedPair(natural, &ordered), 1);
            EXPECT_EQ(ordered, pair) << "order " << swapped;
            std::uint8_t na = 0, nb = 0; // the natural pair names the same two wires
            ASSERT_EQ(map.naturalPairToWires(natural, &na, &nb), 1);
            EXPECT_EQ(std::min(na, nb), std::min(a, b)) << pair;
            EXPECT_EQ(std::max(na, nb), std::max(a, b)) << pair;
        }
    }
}

TEST(WireMap, ReferenceLeadModesNeedTheHardwareFlag) {
    WireMap map;
    Mode mode;
    map.setModeSource(&mode);
    mode.mode = 1;
    std::uint8_t a, b;
    // In mode 1, ordered pair 3 is wire 4 with wire 12. wiresToPair, naturalPairToWires and wire
    // 12's availability all fail until plus is set.
    ASSERT_EQ(map.pairToWires(3, &a, &b), 1);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 12);
    int pair;
    EXPECT_EQ(map.wiresToPair(4, 12, &pair), 0); // no PlusHW
    EXPECT_EQ(map.naturalPairToWires(3, &a, &b), 0);
    EXPECT_EQ(map.isWireAvailable(12), 0);
    mode.plus = 1;
    EXPECT_EQ(map.wiresToPair(4, 12, &pair), 1);
    EXPECT_EQ(pair, 3);
    // In this mode wire 4 pairs only with 12; 4 with 11 fails.
    EXPECT_EQ(map.wiresToPair(4, 11, &pair), 0);
    EXPECT_EQ(map.isWireAvailable(12), 1);
    mode.mode = 2;
    // Mode 2 pairs with wire 11 and its natural pairs stop at 7, so pair 8 fails. The static
    // wiresToNaturalPair gives 5-11 as pair 4.
    ASSERT_EQ(map.naturalPairToWires(7, &a, &b), 1);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 11);
    EXPECT_EQ(map.naturalPairToWires(8, &a, &b), 0);
    EXPECT_EQ(WireMap::wiresToNaturalPair(5, 11, &pair), 1);
    EXPECT_EQ(pair, 4);
}

TEST(WireMap, AvailabilityTravelsWithTheWire) {
    WireMap map;
    // Availability uses one bit per wire, bit n-1 for wire n, and all eight wires start available.
    EXPECT_EQ(map.availableWireMask(), 0xFF);
    EXPECT_EQ(map.setAvailableWires(0x18, 0), 1); // wires 4 and 5
    // Setting the same mask again reports 0 because nothing changed.
    EXPECT_EQ(map.setAvailableWires(0x18, 0), 0);
    EXPECT_EQ(map.isWireAvailable(4), 1);
    EXPECT_EQ(map.isWireAvailable(1), 0);
    EXPECT_EQ(map.isWireAvailable(9), 0);
    // The mask follows the wires, not the positions, so reversing the order leaves it at 0x18.
    map.setOrder(0x01234567u, 0); // reversed
    EXPECT_EQ(map.availableWireMask(), 0x18);
    // Position 0 now holds wire 8, reported as code 7. Position 8 is out of range and reads 255.
    EXPECT_EQ(map.wireCodeAt(0), 7);
    EXPECT_EQ(map.wireCodeAt(8), 255);
    int p;
    // In the reversed order wire 4 sits at position 7 - 3 = 4.
    ASSERT_EQ(map.positionOfWire(4, &p), 1);
    EXPECT_EQ(p, 4);
    std::uint32_t codes[8], avail[8];
    std::uint8_t pairs[28];
    // getOrderDetails fills a code and an availability flag for each position, and one byte for
    // each ordered pair.
    map.getOrderDetails(codes, avail, pairs);
    EXPECT_EQ(codes[0], 7u);
    EXPECT_EQ(avail[3], 1u);   // wire 5 at position 3
    EXPECT_EQ(pairs[0], 0x76); // wires 8 and 7, both unavailable
}

TEST(WireMap, FindPairForWire) {
    WireMap map;
    BalancedPairs balanced;
    std::uint8_t a = 0, b = 0;
    // With the natural order and no balanced pairs, wire 6's partner is wire 3.
    ASSERT_EQ(findPairForWire(map, balanced, 6, &a, &b), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    map.swapPositions(0, 1, 0);
    // After swapping positions 0 and 1, wire 4's pair comes back as 5-4, not sorted.
    ASSERT_EQ(findPairForWire(map, balanced, 4, &a, &b), 1);
    EXPECT_EQ(a, 5); // not the natural order: given as 5-4
    EXPECT_EQ(b, 4);
    map.resetOrder(0);
    map.setAvailableWires(0xFF & ~0x02, 0); // wire 2 gone: 1's partner is unavailable
    // With wire 2 marked unavailable, wire 1 is paired with wire 3 instead.
    ASSERT_EQ(findPairForWire(map, balanced, 1, &a, &b), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    ASSERT_EQ(balanced.add(7, 8, 0, 0), 1);
    // Once a balanced pair exists, only balanced pairs are searched, so wire 1 finds nothing and
    // wire 8 finds 7.
    EXPECT_EQ(findPairForWire(map, balanced, 1, &a, &b), 0); // balanced pairs decide alone
    ASSERT_EQ(findPairForWire(map, balanced, 8, &a, &b), 1);
    EXPECT_EQ(a, 7);
}
