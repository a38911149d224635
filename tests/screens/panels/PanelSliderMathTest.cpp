// The side panels' slider arithmetic as tables: setting -> thumb position -> setting, and knob steps.

#include "screens/panels/PanelSliderMath.h"

#include <gtest/gtest.h>

using M = PanelSliderMath;

TEST(PanelSliderMath, BacklightIsFullAtTheTop) {
    struct Case {
        int level, position;
    } cases[] = {{0, 255}, {255, 0}, {50, 205}, {128, 127}};
    for (const Case& c : cases) {
        EXPECT_EQ(M::backlightPosition(static_cast<std::uint8_t>(c.level)), c.position) << c.level;
        EXPECT_EQ(M::backlightLevel(c.position), c.level) << c.position;
    }
    EXPECT_EQ(M::backlightLevel(-4), 255);
    EXPECT_EQ(M::backlightLevel(300), 0);
}

TEST(PanelSliderMath, BiasSlidersMapTheirLevels) {
    // DC: the position is the level, 0 at the top ("+100%").
    for (int level : {0, 128, 255}) {
        EXPECT_EQ(M::dcPosition(static_cast<std::uint8_t>(level)), level);
        EXPECT_EQ(M::dcLevel(level), level);
    }
    // AC power: 255 at the top (position 129), 129 at the bottom (255); lower levels show as 129.
    struct Ac {
        int level, position, back;
    } ac[] = {{255, 129, 255}, {129, 255, 129}, {200, 184, 200}, {128, 255, 129}, {100, 255, 129}, {0, 255, 129}};
    for (const Ac& c : ac) {
        EXPECT_EQ(M::acPosition(static_cast<std::uint8_t>(c.level)), c.position) << c.level;
        EXPECT_EQ(M::acLevel(c.position), c.back) << c.position;
    }
    // Positions outside the range are held to it before the level is worked out.
    EXPECT_EQ(M::acLevel(0), 255);
    EXPECT_EQ(M::acLevel(400), 129);
    EXPECT_EQ(M::sendableAcLevel(128), 129);
    EXPECT_EQ(M::sendableAcLevel(200), 200);
    // Frequency: 194 at the top ("300 Hz"), 0 at the bottom; values above 194 show as 194.
    struct Freq {
        int value, position;
    } freq[] = {{194, 0}, {0, 194}, {100, 94}, {500, 0}};
    for (const Freq& c : freq)
        EXPECT_EQ(M::frequencyPosition(static_cast<std::uint16_t>(c.value)), c.position) << c.value;
    EXPECT_EQ(M::frequency(94), 100);
    EXPECT_EQ(M::frequency(-1), 194);
}

TEST(PanelSliderMath, KnobStepsRoundUpwardOnlyForPositiveCounts) {
    struct Case {
        int count, divisor;
        bool handled;
        int delta;
    } cases[] = {
        {0, 3, false, 0},    {128, 3, false, 0},  {-129, 4, false, 0}, {1, 3, true, 1},  {3, 3, true, 1},
        {4, 3, true, 2},     {-1, 3, true, 0},    {-2, 3, true, 0},    {-3, 3, true, -1}, {-4, 4, true, -1},
        {-3, 4, true, 0},    {1, 4, true, 1},     {4, 4, true, 1},     {5, 4, true, 2},  {127, 4, true, 32},
        {-128, 4, true, -32},
    };
    for (const Case& c : cases) {
        int delta = 0;
        EXPECT_EQ(M::knobDelta(c.count, c.divisor, delta), c.handled) << c.count << "/" << c.divisor;
        if (c.handled) {
            EXPECT_EQ(delta, c.delta) << c.count << "/" << c.divisor;
        }
    }
}
