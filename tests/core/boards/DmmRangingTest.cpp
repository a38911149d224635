/*
 * Tests DmmRanging's auto-range rule by replaying fixed lines, where each range yields a set value
 * and flags. It also tests the helpers: the resistance decade, the poll interval, the retry count,
 * and the conversion of a capacitance in farads to a reading. walk feeds each result back into
 * next() with the range and stepped flag it returned. A sequence such as 3, 1, 2, 3 therefore
 * shows both the first jump and the steps after it.
 */
#include "core/codecs/DmmRanging.h"

#include "core/codecs/DmmCodes.h"

#include "tests/core/boards/DmmFunctionNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace dmm;

namespace {

using namespace dmm_test;

// Runs the auto-range rule against a fixed line: reading(range) gives (value, flags). Returns the ranges
// visited, the last one being where the loop ended.
template <typename Reading> std::vector<int> walk(DmmFunction function, Reading reading) {
    std::vector<int> ranges;
    // In the tests below, voltage starts on range 3, resistance on 5, current on 1 and capacitance
    // on 0.
    std::uint8_t range = DmmRanging::autoStartRange(function);
    bool stepped = false;
    // The guard stops a rule that never ends after 20 readings; the test then sees a 20-entry list
    // and fails.
    for (int guard = 0; guard < 20; ++guard) {
        ranges.push_back(range);
        const auto [value, flags] = reading(range);
        const DmmRangeStep step = DmmRanging::next({value, flags, range, function}, stepped);
        if (step.end) break;
        range = step.range;
        // next() gets back the stepped flag it returned the time before.
        stepped = step.stepped;
    }
    return ranges;
}

struct ValueFlags {
    std::uint16_t value;
    std::uint8_t flags;
};

} // namespace

TEST(DmmRanging, VoltsAutoRangeGoesThreeOneTwoThreeOnATelephoneLine) {
    // -48 V: in range only on range 3 (raw 4800).
    auto line = [](std::uint8_t range) {
        // Only range 3 reads in range. From 3 the rule jumps to 1, climbs on over range through 2,
        // and ends back on 3.
        return range == 3 ? ValueFlags{4800, kNegative} : ValueFlags{0, kOverRange};
    };
    EXPECT_EQ(walk(VDC, line), (std::vector<int>{3, 1, 2, 3}));
    // 2 mV: range 3 in range, then range 1 in range and done.
    auto idle = [](std::uint8_t) { return ValueFlags{20, 0}; };
    EXPECT_EQ(walk(VAC, idle), (std::vector<int>{3, 1}));
}

TEST(DmmRanging, ResistanceConvertsOnRangeFive) {
    // 25 MΩ: range 5 raw 25,000 -> 25e6 Ω -> range 4, where it is over range -> back to 5.
    auto shield = [](std::uint8_t range) {
        return range == 5 ? ValueFlags{25000, 0} : ValueFlags{0, kOverRange};
    };
    EXPECT_EQ(walk(RES, shield), (std::vector<int>{5, 4, 5}));
    // 12.5 Ω: range 5 raw 0 -> range 0.
    auto shortPair = [](std::uint8_t range) { return range == 0 ? ValueFlags{1250, 0} : ValueFlags{0, 0}; };
    EXPECT_EQ(walk(RES, shortPair), (std::vector<int>{5, 0}));
    // An open pair: over range on 5 ends at once.
    auto open = [](std::uint8_t) { return ValueFlags{0, kOverRange}; };
    EXPECT_EQ(walk(RES, open), (std::vector<int>{5}));

    struct {
        double ohms;
        int range;
    } cases[] = {{999.9, 0}, {1000, 1},   {9999, 1},   {10000, 2},
                 {99999, 2}, {100000, 3}, {999999, 3}, {1e6, 4}};
    // Each decade of ohms picks a range: below 1000 gives 0, 1000 up to 9999 gives 1, and so on up
    // to 1e6, which gives 4.
    for (const auto& c : cases)
        EXPECT_EQ(DmmRanging::resRangeFor(c.ohms), c.range) << c.ohms;
}

TEST(DmmRanging, CurrentAndCapacitance) {
    auto current = [](std::uint8_t) { return ValueFlags{250, kNegative}; };
    EXPECT_EQ(walk(IDC, current), (std::vector<int>{1, 1})); // one more reading on range 1
    auto small = [](std::uint8_t range) {
        return range < 1 ? ValueFlags{0, kOverRange} : ValueFlags{5200, 0};
    };
    // Capacitance starts on range 0 and steps up while over range. It stops at range 4 even when
    // still over range.
    EXPECT_EQ(walk(CAP, small), (std::vector<int>{0, 1}));
    auto huge = [](std::uint8_t) { return ValueFlags{0, kOverRange}; };
    EXPECT_EQ(walk(CAP, huge), (std::vector<int>{0, 1, 2, 3, 4}));

    // A second argument of 1 lengthens the poll from 300 to 600 ms for VDC and from 300 to 900 ms
    // for CAP.
    EXPECT_EQ(DmmRanging::pollMs(VDC, 0), 300u);
    EXPECT_EQ(DmmRanging::pollMs(VDC, 1), 600u);
    EXPECT_EQ(DmmRanging::pollMs(CAP, 0), 300u);
    EXPECT_EQ(DmmRanging::pollMs(CAP, 1), 900u);
    EXPECT_EQ(DmmRanging::errorRetries(CAP), 25);
    EXPECT_EQ(DmmRanging::errorRetries(RES), 5);
}

TEST(DmmRanging, CapacitanceFromTheFdr) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Magnitudes are used, so -3.5e-9 reads as 35000. NaN, infinities and ±5e-5 come out over
    // range on range 4. Without auto range, 4.3e-9 is over range on range 0, while auto range
    // moves it to range 1 as 4300. For 1e-5 on range 4, generation 0 gives 8333 where generation 1
    // gives 9999.
    struct {
        double farads;
        bool autoRange;
        std::uint8_t range, generation;
        std::uint16_t value;
        std::uint8_t outRange, flags;
    } cases[] = {
        {5e-5, true, 0, 1, 0, 4, kOverRange}, {-5e-5, false, 2, 1, 0, 4, kOverRange},
        {nan, true, 0, 1, 0, 4, kOverRange},  {-inf, true, 0, 1, 0, 4, kOverRange},
        {5e-14, true, 3, 1, 0, 0, 0},         {-3.5e-9, true, 0, 1, 35000, 0, 0},
        {4.3e-9, true, 0, 1, 4300, 1, 0},     {4.3e-9, false, 0, 1, 0, 0, kOverRange},
        {1e-6, true, 0, 1, 10000, 3, 0},      {1e-5, true, 0, 1, 9999, 4, 0},
        {1e-5, true, 0, 0, 8333, 4, 0},       {4e-5, true, 0, 0, 33333, 4, 0},
    };
    for (const auto& c : cases) {
        const DmmReading r = DmmRanging::capacitanceReading(c.farads, c.autoRange, c.range, c.generation);
        SCOPED_TRACE(c.farads);
        // The tolerance of one count absorbs rounding in the conversion from a double.
        EXPECT_NEAR(r.value, c.value, 1);
        EXPECT_EQ(r.range, c.outRange);
        EXPECT_EQ(r.flags, c.flags);
    }
}
