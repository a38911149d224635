/*
 * Checks how RfLevelCells turns stored RF level readings into the numbers the compare views show.
 * `manual` reads one pair from the live and reference manual results. `sequence` and `antenna`
 * read from the level and antenna blocks of two stages. In each view, the first element picks one
 * side or a comparison. Per the expectations, the second element picks A - B (shown as 0 when
 * negative), B - A, or |A - B|.
 */
#include "passes/rflevel/RfLevelCells.h"
#include "passes/rflevel/SeqRfLevelPass.h"

#include <gtest/gtest.h>

namespace {

TEST(RfLevelCells, ManualReadingsInTheCompareViews) {
    jobdb::ManualResults results;
    results.write(jobdb::ManualResults::Live, [](jobdb::ManualResults::Parts& p) {
        // Pair 3 has a live reading only, so any view that needs the reference side gives no
        // value.
        p.rfLevel[3] = {1, 40};
        p.rfLevel[5] = {1, 40};
    });
    results.write(jobdb::ManualResults::Reference, [](jobdb::ManualResults::Parts& p) {
        p.rfLevel[5] = {1, 100};
        p.rfLevel[6] = {0, 99}; // not present: no reading whatever the level
    });
    using RfLevelCells::manual;
    EXPECT_EQ(manual(results, 3, {0, 0}), 40);
    EXPECT_EQ(manual(results, 3, {1, 0}), std::nullopt);
    EXPECT_EQ(manual(results, 3, {2, 2}), 40) << "| A - B | with no reference: 40";
    EXPECT_EQ(manual(results, 5, {2, 2}), 60) << "| 40 - 100 |";
    // A - B is 40 - 100 = -60, which shows as 0 rather than a negative level.
    EXPECT_EQ(manual(results, 5, {2, 0}), 0);
    EXPECT_EQ(manual(results, 5, {2, 1}), 60);
    EXPECT_EQ(manual(results, 6, {2, 2}), std::nullopt);
    // No reading was written at index 28, so even the plain live view is empty.
    EXPECT_EQ(manual(results, 28, {0, 0}), std::nullopt);
}

TEST(RfLevelCells, SequenceBlocksOfTheStagesCompared) {
    jobdb::SequenceResults live, reference;
    SeqRfLevelPass::levelBlock(live, 1)->set(4, 90, 0);
    SeqRfLevelPass::levelBlock(live, 2)->set(4, 30, 0);
    SeqRfLevelPass::levelBlock(reference, 2)->set(4, 70, 0);
    SeqRfLevelPass::antennaBlock(live, 1)->set(120, jobdb::ResultsLayout::kNoLevel, 0);
    SeqRfLevelPass::antennaBlock(reference, 2)->set(100, 50, 0);
    // Side A is the live stage 1. With compareLive false, side B is the reference stage 2, so pair
    // 4 gives |90 - 70| = 20. With compareLive true, B is live stage 2, giving |90 - 30| = 60.
    RfLevelCells::SequenceChoice c{1, false, 2, {2, 2}};
    EXPECT_EQ(RfLevelCells::sequence(live, reference, c, 4), 20);
    c.compareLive = true;
    EXPECT_EQ(RfLevelCells::sequence(live, reference, c, 4), 60);
    // View {1, 0} shows side B alone, which is live stage 2's 30.
    c.view = {1, 0};
    EXPECT_EQ(RfLevelCells::sequence(live, reference, c, 4), 30);
    EXPECT_EQ(RfLevelCells::sequence(live, reference, c, 5), std::nullopt);
    c = {1, false, 2, {2, 0}};
    // Antenna index 0 is live stage 1's 120 against reference stage 2's 100, and A - B gives 20.
    EXPECT_EQ(RfLevelCells::antenna(live, reference, c, 0), 20);
    EXPECT_EQ(RfLevelCells::antenna(live, reference, c, 1), 0) << "A missing, B 50: A - B shows 0";
    c.view = {0, 0};
    EXPECT_EQ(RfLevelCells::antenna(live, reference, c, 1), std::nullopt);
}

} // namespace
