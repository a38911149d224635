/*
 * Tests the connection rules as plain functions, with no GUI or simulator. click turns the current
 * pair, the mode, the PlusHW flag, the clicked wire and its column into a new pair and its radio
 * states, or into no result. pairAllowed checks a pair against the mode, and radiosFor derives the
 * radios from a pair alone. shieldLook picks the shield's look code, and the wire-order helpers
 * turn a packed order into words and find it among the standard orders. Each is checked against
 * table cases.
 */
#include "screens/panels/ConnectionRules.h"

#include <gtest/gtest.h>

using namespace ConnectionRules;

namespace {

// One row of the click table: the inputs passed to click, then the expected pair, where nullopt
// means the click is refused or changes nothing; radios is compared only when a pair is expected.
struct ClickCase {
    const char* name;
    Pair current;
    std::uint8_t mode;
    bool plusHW;
    std::uint8_t wire;
    bool primaryColumn;
    std::optional<Pair> expected;
    Radios radios;
};

} // namespace

TEST(ConnectionClick, NewPairOrRefusalByTable) {
    // The table's three radio states: none is all false, mod8 sets only the first and banana the
    // last two, matching what radiosFor gives for {1,2} and for the banana pairs.
    const Radios none{}, mod8{true, false, false}, banana{false, true, true};
    const ClickCase cases[] = {
        {"no PlusHW, mode 1: a pin does nothing", {1, 2}, 1, false, 5, true, std::nullopt, none},
        {"no PlusHW, mode 1: Green does nothing", {1, 2}, 1, false, 11, false, std::nullopt, none},
        {"no PlusHW, mode 2: refused", {1, 2}, 2, false, 3, false, std::nullopt, none},
        {"no PlusHW: Green as primary refused", {1, 2}, 0, false, 11, true, std::nullopt, none},
        {"no PlusHW: shield as primary refused", {1, 2}, 0, false, 12, true, std::nullopt, none},
        {"no PlusHW: the greyed shield connects nothing", {1, 2}, 0, false, 12, false, std::nullopt, none},
        {"the same pair again does nothing", {1, 2}, 0, false, 1, true, std::nullopt, none},
        {"two pins check Mod8", {1, 2}, 0, false, 5, false, Pair{1, 5}, mod8},
        {"Black as primary brings Green", {5, 3}, 0, false, 10, true, Pair{10, 11}, banana},
        {"Black as primary kept with Green", {5, 11}, 0, false, 10, true, Pair{10, 11}, banana},
        {"a secondary under Black clears the primary", {10, 11}, 0, false, 4, false, Pair{0, 4}, none},
        {"a pin against Black loses the secondary", {2, 10}, 0, false, 5, true, Pair{5, 0}, none},
        {"Black under a pin loses the primary", {2, 3}, 0, false, 10, false, Pair{0, 10}, none},
        {"Red against a pin loses the secondary", {1, 4}, 0, false, 9, true, Pair{9, 0}, none},
        {"a pin under Red loses the primary", {9, 10}, 0, false, 6, false, Pair{0, 6}, none},
        {"Red against Black is a banana pair", {9, 0}, 0, false, 10, false, Pair{9, 10}, banana},
        {"Red against Green is a banana pair", {9, 10}, 0, false, 11, false, Pair{9, 11}, banana},
        {"open primary", {1, 2}, 0, false, 0, true, Pair{0, 2}, none},
        {"PlusHW mode 0: shield as secondary refused", {1, 2}, 0, true, 12, false, std::nullopt, none},
        {"PlusHW mode 1: a pin against the shield", {5, 12}, 1, true, 3, true, Pair{3, 12}, none},
        {"PlusHW mode 1: leaving the shield refused", {5, 12}, 1, true, 3, false, std::nullopt, none},
        // Black as primary asks for (10, 12), allowed, but becomes (10, 11), which leaves the mode.
        {"PlusHW mode 1: the adjustment is checked too", {5, 12}, 1, true, 10, true, std::nullopt, none},
        {"PlusHW mode 2: a pin against Green", {5, 11}, 2, true, 7, true, Pair{7, 11}, none},
        {"PlusHW mode 2: leaving Green refused", {5, 11}, 2, true, 6, false, std::nullopt, none},
        {"PlusHW mode 2: Black as primary keeps Green", {5, 11}, 2, true, 10, true, Pair{10, 11}, banana},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = click(c.current, c.mode, c.plusHW, c.wire, c.primaryColumn);
        // ASSERT rather than EXPECT: a mismatch ends the test here, since the lines below would
        // dereference an empty result.
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (!r) continue;
        EXPECT_EQ(r->pair, *c.expected);
        EXPECT_EQ(r->radios, c.radios);
    }
}

// The banana pair passes only in mode 0, with or without PlusHW; the pin pair {4, 5} passes mode 0
// with PlusHW but fails mode 2 without it.
TEST(ConnectionClick, ButtonPairsPassTheModeCheck) {
    EXPECT_TRUE(pairAllowed(kBananaPair, 0, false));
    EXPECT_TRUE(pairAllowed(kBananaPair, 0, true));
    EXPECT_FALSE(pairAllowed(kBananaPair, 1, false));
    EXPECT_FALSE(pairAllowed(kBananaPair, 1, true));
    EXPECT_FALSE(pairAllowed(kBananaPair, 2, true));
    EXPECT_TRUE(pairAllowed({4, 5}, 0, true));
    EXPECT_FALSE(pairAllowed({4, 5}, 2, false));
}

// The radios depend on the pair's order and values: {11, 10} reversed, an open primary and a pin
// against Black all get none.
TEST(ConnectionRadios, FollowTheConnectedPair) {
    const struct {
        Pair pair;
        Radios radios;
    } cases[] = {
        {{1, 2}, {true, false, false}},
        {{3, 12}, {true, false, false}},
        {{9, 10}, {false, true, true}},
        {{10, 11}, {false, true, true}},
        {{9, 11}, {false, true, true}},
        {{11, 10}, {}},
        {{0, 2}, {}},
        {{1, 10}, {}},
        {{0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(radiosFor(c.pair), c.radios) << int(c.pair.primary) << "," << int(c.pair.secondary);
}

// The look code depends on mode, PlusHW and the secondary: with PlusHW in mode 1, the shield as
// secondary gives 2 but an open secondary gives 0.
TEST(ConnectionShield, LookByModeAndHardware) {
    EXPECT_EQ(shieldLook({1, 12}, 1, false), 1);
    EXPECT_EQ(shieldLook({1, 2}, 0, true), 1);
    EXPECT_EQ(shieldLook({1, 12}, 1, true), 2);
    EXPECT_EQ(shieldLook({1, 0}, 1, true), 0);
    EXPECT_EQ(shieldLook({1, 11}, 2, true), 0);
}

TEST(WireOrders, WordsAndStandardIndex) {
    // The packed order holds one wire per nibble from the lowest, each shown plus one: nibbles 3,
    // 4, 2, 5, 0, 1, 6, 7 read "4 5 3 6 1 2 7 8".
    EXPECT_EQ(orderWords(0x76105243u), "4 5 3 6 1 2 7 8");
    // Every standard order's text must equal the words built from its packed value.
    for (const StandardOrder& o : kStandardOrders)
        EXPECT_EQ(orderWords(o.order), o.text);
    // The identity order, "1 2 3 4 5 6 7 8", is the first standard order; an order not in the
    // table gives -1.
    EXPECT_EQ(standardOrderIndex(0x76543210u), 0);
    EXPECT_EQ(standardOrderIndex(0x76104352u), 4);
    EXPECT_EQ(standardOrderIndex(0x76521034u), -1); // 568-B is none of the five
}
