/*
 * Checks the pure RfSpanRules functions on RfSpan {low, value, high}, where width() is high - low
 * and the full band is 30 to 85,000 kHz. The tests cover these cases: the 1,023 kHz analyze window
 * placed round a marker; sweep and view zoom steps and when they are allowed; parsing a typed Go
 * frequency and centring on it; mapping pointer columns to frequencies; keyboard marker steps; and
 * aligning a sweep's low edge.
 */
#include "passes/rfspectrum/RfSpanRules.h"

#include <gtest/gtest.h>

namespace {

using R = RfSpanRules;

// The window reaches 511 kHz below the marker and 512 above; for 42,510 that is 41,999 to 43,022.
// Near a band edge it slides to keep its 1,023 kHz width, and a narrower displayed span clips it.
TEST(RfSpanRules, AnalyzeWindowRoundTheMarker) {
    struct Case {
        std::int32_t marker, minimum, maximum;
        RfSpan window;
    };
    const Case cases[] = {
        {100, 30, 85000, {30, 100, 1053}},
        {30, 30, 85000, {30, 30, 1053}},
        {84900, 30, 85000, {83977, 84900, 85000}},
        {85000, 30, 85000, {83977, 85000, 85000}},
        {42510, 30, 85000, {41999, 42510, 43022}},
        {42510, 42000, 42800, {42000, 42510, 42800}}, // limited to the displayed span
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::windowAround(c.marker, c.minimum, c.maximum), c.window) << c.marker;
}

// The first zoom in goes from the full 84,970 kHz to 81,920. Each later one halves the width down
// to 1,280, always keeping the marker inside the band.
TEST(RfSpanRules, SweepZoomStepsAndTheirEnabling) {
    RfSpan s{30, 42510, 85000};
    const std::int32_t in[] = {81920, 40960, 20480, 10240, 5120, 2560, 1280};
    for (std::int32_t w : in) {
        ASSERT_TRUE(R::canZoomSweepIn(s)) << s.width();
        s = R::zoomSweepIn(s);
        EXPECT_EQ(s.width(), w);
        EXPECT_TRUE(s.contains(42510));
        EXPECT_GE(s.low, 30);
        EXPECT_LE(s.high, 85000);
    }
    EXPECT_FALSE(R::canZoomSweepIn(s)); // 1,280 needs 1,281
    // 1,311 - 30 = 1,281 kHz, just enough to zoom in once more.
    EXPECT_TRUE(R::canZoomSweepIn(RfSpan{30, 30, 1311}));
    // At the smallest width, zooming in returns the span unchanged.
    EXPECT_EQ(R::zoomSweepIn(s), s);
    // Zooming out doubles back up to 81,920, and then the whole band of 84,970.
    const std::int32_t out[] = {2560, 5120, 10240, 20480, 40960, 81920, 84970};
    for (std::int32_t w : out) {
        ASSERT_TRUE(R::canZoomSweepOut(s));
        s = R::zoomSweepOut(s);
        EXPECT_EQ(s.width(), w);
    }
    EXPECT_EQ(s, (RfSpan{30, 42510, 85000}));
    EXPECT_FALSE(R::canZoomSweepOut(s)); // 84,970
    // 84,999 - 30 = 84,969, one short of the full band, so zooming out is still allowed.
    EXPECT_TRUE(R::canZoomSweepOut(RfSpan{30, 30, 84999}));

    // The marker near an end: the span moves inside the band and keeps the marker.
    EXPECT_EQ(R::zoomSweepOut(RfSpan{30, 50, 1310}), (RfSpan{30, 50, 2590}));
    // Near the top of the band, the narrower span is pushed down so its high edge stays at 85,000.
    EXPECT_EQ(R::zoomSweepIn(RfSpan{30, 84990, 85000 - 0}).high, 85000);
}

TEST(RfSpanRules, AnalyzeZoomStaysInTheWindow) {
    const RfSpan window{41999, 42510, 43022};
    RfSpan v = window;
    // Inside the analyze window each zoom in halves the view: 1,023 becomes 592, then 296, 148 and
    // 74, which is the smallest.
    for (std::int32_t w : {592, 296, 148, 74}) {
        ASSERT_TRUE(R::canZoomViewIn(v));
        v = R::zoomViewIn(v, window);
        EXPECT_EQ(v.width(), w);
        EXPECT_GE(v.low, window.low);
        EXPECT_LE(v.high, window.high);
    }
    EXPECT_FALSE(R::canZoomViewIn(v));
    // Zooming out doubles until the view fills the whole 1,023 kHz window again.
    for (std::int32_t w : {148, 296, 592, 1023}) {
        ASSERT_TRUE(R::canZoomViewOut(v));
        v = R::zoomViewOut(v, window);
        EXPECT_EQ(v.width(), w);
    }
    EXPECT_FALSE(R::canZoomViewOut(v));
    EXPECT_EQ(v.low, window.low);
    // A window cut short at the band's end holds the whole view.
    const RfSpan narrow{30, 100, 600};
    // Doubling 296 would give 592, more than the 570 kHz this short window holds, so the view
    // becomes the whole window.
    const RfSpan out = R::zoomViewOut(RfSpan{30, 100, 326}, narrow);
    EXPECT_EQ(out, (RfSpan{30, 100, 600}));
}

TEST(RfSpanRules, GoTakesOnlyFrequenciesOfTheBand) {
    struct Case {
        const char* text;
        std::int32_t f; // 0: refused
    };
    // Only whole numbers from 30 to 85,000 are taken. Spaces around the digits are allowed. Empty
    // text, trailing letters and a minus sign are refused.
    for (const Case c : {Case{"90000", 0}, Case{"29", 0}, Case{"30", 30}, Case{"85000", 85000}, Case{"85001", 0},
                         Case{"", 0}, Case{" 7000 ", 7000}, Case{"7a", 0}, Case{"-30", 0}}) {
        const auto f = R::goFrequency(c.text);
        EXPECT_EQ(f.value_or(0), c.f) << c.text;
    }
    // Go keeps the width.
    EXPECT_EQ(R::centredOn(RfSpan{30, 42510, 85000}, 100), (RfSpan{30, 100, 85000}));
    EXPECT_EQ(R::centredOn(RfSpan{30, 42510, 85000}, 85000), (RfSpan{30, 85000, 85000}));
    // A 1,280 kHz span centred on 27,125 reaches 640 each side, from 26,485 to 27,765. Near 85,000
    // it slides down instead of growing past the band.
    EXPECT_EQ(R::centredOn(RfSpan{30, 640, 1310}, 27125), (RfSpan{26485, 27125, 27765}));
    EXPECT_EQ(R::centredOn(RfSpan{30, 640, 1310}, 84900), (RfSpan{83720, 84900, 85000}));
}

TEST(RfSpanRules, PointerOnBothGraphs) {
    const RfSpan full{30, 42510, 85000};
    // The arguments are a column and the plot's column count. Column 0 reads the low edge and the
    // last column the high edge. Columns past the plot, a zero-width span, or zero columns fall
    // back to an edge.
    EXPECT_EQ(R::trackSweepMarker(full, 0, 513).value, 30);
    EXPECT_EQ(R::trackSweepMarker(full, 513, 513).value, 85000);
    EXPECT_EQ(R::trackSweepMarker(full, 900, 513).value, 85000); // limited to the plot
    EXPECT_EQ(R::trackSweepMarker(RfSpan{100, 0, 100}, 50, 513).value, 100); // no width: the low edge
    EXPECT_EQ(R::trackSweepMarker(full, 10, 0).value, 30);
    // The middle of the overview strip centres a 1,280 kHz span near 42,510 kHz.
    const RfSpan panned = R::trackSweepPan(RfSpan{30, 640, 1310}, 256, 513);
    EXPECT_NEAR(panned.value, 42510, 100);
    EXPECT_EQ(panned.width(), 1280);
    EXPECT_EQ(R::trackSweepPan(RfSpan{30, 640, 1310}, 0, 0), (RfSpan{30, 640, 1310})); // no width

    const RfSpan window{41999, 42510, 43022};
    EXPECT_EQ(R::trackViewMarker(window, 0, 1000).value, 41999);
    // Column 500 of 1,000 is halfway across the 1,023 kHz window: 41,999 + 511 = 42,510.
    EXPECT_EQ(R::trackViewMarker(window, 500, 1000).value, 42510);
    const RfSpan view{41999, 42000, 42073};
    // The view keeps its 74 kHz width while panning; at the window's far right it ends at 43,022.
    const RfSpan moved = R::trackViewPan(view, window, 1000, 1000);
    EXPECT_EQ(moved, (RfSpan{42948, 43022, 43022}));
    EXPECT_EQ(R::trackViewPan(view, window, 0, 1000), (RfSpan{41999, 41999, 42073}));
}

TEST(RfSpanRules, MarkerKeys) {
    // The step follows the zoom bracket the width falls in, 1/128 of that bracket. 81,919 sits
    // below 81,920 and so takes 40,960's step of 320, and the full band takes 640.
    EXPECT_EQ(R::sweepKeyStep(1280), 10);
    EXPECT_EQ(R::sweepKeyStep(2560), 20);
    EXPECT_EQ(R::sweepKeyStep(81919), 320);
    EXPECT_EQ(R::sweepKeyStep(84970), 640);
    // Two keys at the full band's step of 640 move the marker by 1,280: from 42,510 to 43,790.
    EXPECT_EQ(R::moveSweepMarker(RfSpan{30, 42510, 85000}, 2), (RfSpan{30, 43790, 85000}));
    EXPECT_EQ(R::moveSweepMarker(RfSpan{30, 42510, 85000}, -100), (RfSpan{30, 30, 85000}));
    // Leaving the span moves it with the marker.
    EXPECT_EQ(R::moveSweepMarker(RfSpan{1000, 2280, 2280}, 1), (RfSpan{1650, 2290, 2930}));
    EXPECT_EQ(R::moveSweepMarker(RfSpan{83720, 85000, 85000}, 5), (RfSpan{83720, 85000, 85000}));

    const RfSpan window{41999, 42510, 43022}, view{42473, 42510, 42547};
    // In analyze mode each key moves the marker 1 kHz. The view only follows once the marker
    // leaves it, and a new window is placed round a marker that leaves the window.
    auto [w, v] = R::moveAnalyzeMarker(window, view, 1);
    EXPECT_EQ(w, (RfSpan{41999, 42511, 43022}));
    EXPECT_EQ(v, view); // still inside the view
    std::tie(w, v) = R::moveAnalyzeMarker(window, view, 100);
    EXPECT_EQ(v, (RfSpan{42573, 42610, 42647}));
    std::tie(w, v) = R::moveAnalyzeMarker(window, view, 600); // out of the window: a new one round it
    EXPECT_EQ(w, (RfSpan{42599, 43110, 43622}));
    EXPECT_TRUE(v.contains(43110));
}

TEST(RfSpanRules, SelectedSpanSweepsStartWhereBlocksCan) {
    // The low edge rounds down to 30 plus a multiple of 10 (11,705 becomes 11,700) and is never
    // below 30.
    EXPECT_EQ(R::alignedSweepLow(11705), 11700);
    EXPECT_EQ(R::alignedSweepLow(30), 30);
    EXPECT_EQ(R::alignedSweepLow(39), 30);
    EXPECT_EQ(R::alignedSweepLow(5), 30);
}

} // namespace
