/*
 * Tests FdrView's functions on an FdrWindow of minimum, cursor and maximum over positions 0..255.
 * They cover zooming, scaled cursor steps, knob and pointer input, switching range and turning a
 * position into a distance. Each call returns a window that is compared whole with the expected
 * one.
 */
#include "passes/fdr/FdrView.h"

#include <gtest/gtest.h>

TEST(FdrView, ZoomInNarrowsRoundTheCursorThenStops) {
    FdrWindow w{0, 127, 255};
    EXPECT_TRUE(FdrView::canZoomIn(w));
    EXPECT_FALSE(FdrView::canZoomOut(w));
    // width() is maximum - minimum, so 0..255 has width 255, and each zoom in roughly halves it
    // about the cursor: 0..255 with cursor 127 becomes 63..190.
    const int widths[] = {127, 63, 31};
    for (int expected : widths) {
        w = FdrView::zoomIn(w);
        EXPECT_EQ(w.width(), expected);
        EXPECT_GE(w.minimum, 0);
        EXPECT_LE(w.maximum, 255);
        EXPECT_TRUE(w.cursor >= w.minimum && w.cursor <= w.maximum);
    }
    EXPECT_FALSE(FdrView::canZoomIn(w));
    EXPECT_EQ(FdrView::zoomIn(w), w); // a window narrower than 32 is kept
    EXPECT_TRUE(FdrView::canZoomOut(w));
}

TEST(FdrView, ZoomKeepsTheWindowInsideThePositions) {
    struct {
        FdrWindow from;
        bool in;
        FdrWindow to;
    } cases[] = {
        {{0, 10, 255}, true, {0, 10, 127}},     // shifted right, not a negative start
        {{0, 250, 255}, true, {128, 250, 255}}, // shifted left
        {{0, 127, 255}, true, {63, 127, 190}},
        {{100, 110, 131}, false, {78, 110, 141}},
        {{0, 5, 31}, false, {0, 5, 63}},
        {{128, 250, 255}, false, {0, 250, 255}},
        {{200, 230, 255}, false, {192, 230, 255}},
    };
    // Zoom out doubles the width about the cursor and shifts the window back inside 0..255. For
    // example, 200..255 with cursor 230 would be 198..261 at width 63, so it becomes 192..255.
    for (const auto& c : cases) {
        const FdrWindow got = c.in ? FdrView::zoomIn(c.from) : FdrView::zoomOut(c.from);
        EXPECT_EQ(got, c.to) << c.from.minimum << ".." << c.from.maximum << " cursor " << c.from.cursor
                             << (c.in ? " in" : " out") << ": " << got.minimum << " " << got.cursor << " "
                             << got.maximum;
    }
}

TEST(FdrView, CursorStepsScaleWithTheWidthAndTheWindowFollows) {
    struct {
        int width, s, step;
    } steps[] = {
        {31, 9, 1}, {31, 8, 2}, {31, 5, 1}, {31, 4, 2}, {31, 2, 1}, {31, 1, 1}, {31, -9, -1},
        {63, 5, 1}, {63, 4, 4}, {127, 2, 1}, {127, 1, 1}, {127, -3, -1}, {255, 7, 7},
    };
    // The sign of s is kept, and the size depends on the window's width: 4 gives 2 at width 31 but
    // 4 at width 63.
    for (const auto& c : steps)
        EXPECT_EQ(FdrView::scaledStep(c.width, c.s), c.step) << c.width << " " << c.s;

    // The expected windows match moveCursor passing s through scaledStep first. At width 31 a step
    // of -8 becomes -2, so cursor 100 goes to 98 and the window is recentred as 82..113; the
    // cursor is held within 0..255.
    EXPECT_EQ(FdrView::moveCursor({0, 100, 255}, 3), (FdrWindow{0, 103, 255}));
    EXPECT_EQ(FdrView::moveCursor({0, 254, 255}, 5), (FdrWindow{0, 255, 255}));
    // Leaving the window: it follows, centred on the cursor where it can be.
    EXPECT_EQ(FdrView::moveCursor({0, 127, 127}, 2), (FdrWindow{64, 128, 191}));
    EXPECT_EQ(FdrView::moveCursor({100, 100, 131}, -8), (FdrWindow{82, 98, 113}));
    EXPECT_EQ(FdrView::moveCursor({224, 255, 255}, 8), (FdrWindow{224, 255, 255}));
    EXPECT_EQ(FdrView::moveCursor({10, 10, 41}, -80), (FdrWindow{0, 0, 31}));
}

TEST(FdrView, KnobTurnsAreCursorKeys) {
    using K = FdrView::Key;
    // A positive turn n gives the right key (n + 1) / 2 times and a negative turn gives the left
    // key |n| / 2 times, so -1 still gives a left key, with count 0.
    EXPECT_EQ(FdrView::knobKey(3), (K{FdrView::kRightKey, 2}));
    EXPECT_EQ(FdrView::knobKey(-3), (K{FdrView::kLeftKey, 1}));
    EXPECT_EQ(FdrView::knobKey(1), (K{FdrView::kRightKey, 1}));
    EXPECT_EQ(FdrView::knobKey(-1), (K{FdrView::kLeftKey, 0}));
    EXPECT_EQ(FdrView::knobKey(127), (K{FdrView::kRightKey, 64}));
    EXPECT_FALSE(FdrView::knobKey(0));
    EXPECT_FALSE(FdrView::knobKey(128));
    EXPECT_FALSE(FdrView::knobKey(-129));
}

TEST(FdrView, PointerMovesTheCursorOrInTheStripTheWindow) {
    // 512 pixels over a window 0..127: the middle is position 63.
    EXPECT_EQ(FdrView::trackPointer({0, 10, 127}, 0, 256, 512), (FdrWindow{0, 63, 127}));
    // In the plot a position is the pixel × window width / pixels, rounded down: 256 × 127 / 512 =
    // 63.5 gives 63. With 0 pixels the cursor goes to 0.
    EXPECT_EQ(FdrView::trackPointer({0, 10, 1}, 0, 256, 512), (FdrWindow{0, 0, 1}));
    EXPECT_EQ(FdrView::trackPointer({0, 10, 127}, 0, 256, 0), (FdrWindow{0, 0, 127}));
    // The strip spans 0-255: the window is centred under the pointer, kept inside.
    EXPECT_EQ(FdrView::trackPointer({0, 10, 63}, 1, 256, 512), (FdrWindow{95, 127, 158}));
    // In the strip, pixel 10 of 512 is 10 × 255 / 512 ≈ 4.98, so position 4. A window of width 63
    // centred on it would start below 0, so it becomes 0..63.
    EXPECT_EQ(FdrView::trackPointer({0, 10, 63}, 1, 10, 512), (FdrWindow{0, 4, 63}));
    EXPECT_EQ(FdrView::trackPointer({0, 10, 63}, 1, 511, 512), (FdrWindow{192, 254, 255}));
}

TEST(FdrView, RangeSwitchKeepsTheCursorDistance) {
    // Short (step 4) to Long (step 1): cursor 100 becomes 25, inside the Long window.
    EXPECT_EQ(FdrView::switchRange({0, 127, 255}, 100, 4, 1), (FdrWindow{0, 25, 255}));
    // Long to Short multiplies by 4 and limits to 255; a window that does not hold it moves.
    EXPECT_EQ(FdrView::switchRange({0, 10, 63}, 40, 1, 4), (FdrWindow{128, 160, 191}));
    // The new cursor is cursor × to / from: 40 × 4 = 160, with a width-63 window of 128..191. 100
    // × 4 = 400 is limited to 255, and a from step of 0 gives 255 as well.
    EXPECT_EQ(FdrView::switchRange({0, 10, 63}, 100, 1, 4), (FdrWindow{192, 255, 255}));
    EXPECT_EQ(FdrView::switchRange({0, 127, 255}, 100, 0, 4), (FdrWindow{0, 255, 255}));
}

TEST(FdrView, DistanceOfAPosition) {
    // 100 positions at 67 and step 1 are 100 × 983571000 × 0.67 / 40960000 ≈ 1608.87 feet. In
    // metres the feet are multiplied by 0.3048780487804878, which gives 490.509.
    EXPECT_EQ(FdrView::format(FdrView::distance(100, 67, 1, true)), "1608.87");
    EXPECT_EQ(FdrView::format(FdrView::distance(100, 67, 1, false)), "490.509");
    EXPECT_EQ(FdrView::format(FdrView::distance(0, 67, 4, true)), "0");
    // Far positions and steps stay exact in double precision (no 32-bit product).
    EXPECT_NEAR(FdrView::distanceFeet(255, 73, 1), 255 * 983571000.0 * 0.73 / 40960000.0, 1e-9);
    // A step of 0 gives the same distance as a step of 1.
    EXPECT_DOUBLE_EQ(FdrView::distanceFeet(100, 67, 0), FdrView::distanceFeet(100, 67, 1));
    EXPECT_DOUBLE_EQ(FdrView::distance(10, 67, 4, false), FdrView::distanceFeet(10, 67, 4) * 0.3048780487804878);
}
