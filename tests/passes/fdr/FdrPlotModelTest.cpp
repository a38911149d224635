#include "passes/fdr/FdrPlotModel.h"

#include <gtest/gtest.h>

using jobdb::ManualResults;
using Area = FdrPlotModel::Area;

namespace {

void putRecord(ManualResults& results, ManualResults::Set set, int slot, double mark, bool longToo) {
    results.write(set, [&](ManualResults::Parts& p) {
        auto& r = p.fdr[static_cast<std::size_t>(slot)];
        r.shortTrace.fill(mark);
        r.longTrace.fill(-mark);
        r.status = 1;
        r.twoTraces = longToo ? 1 : 0;
    });
}

FdrPlotModel::View viewOf(int compare, int range, int current, bool running = false) {
    FdrPlotModel::View v;
    v.compareView = compare;
    v.range = range;
    v.currentSlot = current;
    v.testRunning = running;
    v.shown.fill(true);
    return v;
}

} // namespace

TEST(FdrPlotModel, TracesOfEachCompareView) {
    ManualResults results;
    putRecord(results, ManualResults::Live, 0, 0.1, true);
    putRecord(results, ManualResults::Live, 3, 0.3, false); // a recalled run with the Short trace only
    putRecord(results, ManualResults::Reference, 3, 0.7, true);
    FdrPlotModel model;
    model.take(results);

    // Live, Short, current pair 3: pair 0 in grey, then pair 3 in red in the plot and the strip.
    auto t = model.traces(viewOf(0, 0, 3));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].colour, FdrPlotModel::kOtherPairColour);
    EXPECT_EQ((*t[0].values)[0], 0.1);
    EXPECT_EQ(t[1].colour, FdrPlotModel::kCurrentPairColour);
    EXPECT_EQ(t[1].area, Area::Live);
    EXPECT_EQ(t[2].area, Area::Overview);
    EXPECT_TRUE(t[2].whole);

    // Long: pair 3's live record holds no Long trace, so nothing of it is drawn.
    t = model.traces(viewOf(0, 1, 3));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ((*t[0].values)[0], -0.1);

    // Difference: live traces above, reference below; the strip shows the live trace.
    t = model.traces(viewOf(2, 0, 3));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].area, Area::Overview);
    EXPECT_EQ(t[3].area, Area::Reference);
    EXPECT_EQ((*t[3].values)[0], 0.7);

    // Reference: the current pair's reference in the strip too, as no live trace was drawn.
    t = model.traces(viewOf(1, 1, 3));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].area, Area::Reference);
    EXPECT_EQ(t[1].area, Area::Overview);

    // While a test runs, only the current pair; hidden pairs are never drawn.
    EXPECT_EQ(model.traces(viewOf(0, 0, 3, true)).size(), 2u);
    auto hidden = viewOf(0, 0, 3);
    hidden.shown[0] = false;
    EXPECT_EQ(model.traces(hidden).size(), 2u);
}

TEST(FdrPlotModel, PairlessTracesAndRowData) {
    ManualResults results;
    putRecord(results, ManualResults::Reference, 5, 0.2, true);
    FdrPlotModel model;
    model.take(results);
    EXPECT_TRUE(model.traces(viewOf(0, 0, -1)).empty());
    ManualResults::FdrRecord r;
    r.shortTrace.fill(0.4);
    r.status = 1;
    model.setPairless(r);
    const auto t = model.traces(viewOf(0, 0, -1));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ((*t[0].values)[0], 0.4);
    EXPECT_TRUE(model.traces(viewOf(0, 1, -1)).empty()) << "no Long trace";

    EXPECT_FALSE(model.hasData(5, 0));
    EXPECT_TRUE(model.hasData(5, 1));
    EXPECT_TRUE(model.hasData(5, 2));
    EXPECT_FALSE(model.hasData(28, 2));
    EXPECT_FALSE(model.hasData(-1, 2));
}
