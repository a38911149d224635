/*
 * Checks the two-way mapping between natural pair numbers and wire labels for each mode, with and
 * without the lead hardware, and the labels that name no pair.
 */
#include "jobdb/PairLabels.h"

#include <gtest/gtest.h>

using jobdb::PairLabels;

TEST(PairLabels, NaturalPairsAndReferenceLeadsBothWays) {
    struct Row {
        int pair, mode;
        bool plusHW, ok;
        int a, b;
    };
    // Mode 0 spans pairs 0..27 from wires 1-2 to 7-8; modes 1 and 2 reach reference leads above 8
    // and need the hardware.
    const Row rows[] = {
        {0, 0, false, true, 1, 2},  {6, 0, false, true, 1, 8},  {7, 0, false, true, 2, 3},
        {13, 0, false, true, 3, 4}, {27, 0, false, true, 7, 8}, {28, 0, false, false, 0, 0},
        {3, 1, true, true, 4, 12},  {7, 2, true, true, 8, 11},  {8, 1, true, false, 0, 0},
        {3, 1, false, false, 0, 0}, // the leads are out of reach without the hardware
        {3, 5, true, false, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pair << "/" << r.mode << "/" << r.plusHW);
        PairLabels::setPlusHW(r.plusHW);
        int a = -1, b = -1;
        EXPECT_EQ(PairLabels::naturalPairToWires(r.pair, r.mode, a, b), r.ok);
        EXPECT_EQ(a, r.a);
        EXPECT_EQ(b, r.b);
        int back = -1;
        if (r.ok) {
            EXPECT_TRUE(PairLabels::wiresToNaturalPair(a, b, back));
            EXPECT_EQ(back, r.pair);
            // When both labels are 8 or below they are tried reversed; a pair with a reference
            // lead keeps its order.
            EXPECT_TRUE(PairLabels::wiresToNaturalPair(b <= 8 ? b : a, b <= 8 ? a : b, back)); // either order
            EXPECT_EQ(back, r.pair);
        }
    }
    PairLabels::setPlusHW(false);
    int pair = 0;
    EXPECT_FALSE(PairLabels::wiresToNaturalPair(0, 0, pair)); // a cell written without a label
    EXPECT_FALSE(PairLabels::wiresToNaturalPair(3, 3, pair));
    // Wire 9 fails here because the hardware is off.
    EXPECT_FALSE(PairLabels::wiresToNaturalPair(9, 1, pair));
    EXPECT_FALSE(PairLabels::wiresToNaturalPair(1, 10, pair));
}
