/*
 * Checks how audio results become what a cell shows. The cases cover choosing live, reference or a
 * difference for manual cells, turning a shown value into text and bar widths, decoding packed
 * sequence levels, and the two models that feed these from ManualResults and SequenceResults.
 * Manual and sequence differences both treat a missing side as zero and clamp negative results to
 * zero. Only when both sides are missing does the result stay empty, or kNoLevel for sequence
 * levels.
 */
#include "passes/audio/AudioCellMath.h"
#include "passes/audio/AudioResultsModel.h"
#include "passes/audio/SeqAudioModel.h"

#include <gtest/gtest.h>

using jobdb::ManualResults;
using M = AudioCellMath;

namespace {

// Builds a cell with status 1 and the given level and peak. kEmptyAudio is a cell without data,
// for which shown returns an empty Shown.
ManualResults::AudioCell cell(int level, int peak) {
    return {1, static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(peak)};
}
const ManualResults::AudioCell kEmptyAudio{};

} // namespace

TEST(AudioCellMath, ManualCellByViewAndDifference) {
    struct Case {
        ManualResults::AudioCell live, reference;
        std::uint8_t view, difference;
        M::Shown expected;
    } cases[] = {
        {cell(30, 50), cell(10, 20), M::Live, 0, {true, 30, 50}},
        {cell(30, 50), cell(10, 20), M::Reference, 0, {true, 10, 20}},
        {kEmptyAudio, cell(10, 20), M::Live, 0, {}},
        {cell(30, 50), cell(10, 20), M::Difference, M::AMinusB, {true, 20, 30}},
        {cell(30, 50), cell(10, 20), M::Difference, M::BMinusA, {true, 0, 0}},
        {cell(10, 20), cell(30, 50), M::Difference, M::Magnitude, {true, 20, 30}},
        // A side without data counts as 0: "A - B" with live data alone shows the live entry, with
        // reference data alone zeros.
        {cell(30, 50), kEmptyAudio, M::Difference, M::AMinusB, {true, 30, 50}},
        {kEmptyAudio, cell(30, 50), M::Difference, M::AMinusB, {true, 0, 0}},
        {kEmptyAudio, kEmptyAudio, M::Difference, M::Magnitude, {}},
    };
    // The view and difference numbers are printed so a failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(M::shown(c.live, c.reference, c.view, c.difference), c.expected)
            << int(c.view) << " " << int(c.difference);
}

TEST(AudioCellMath, ManualTextsAndBars) {
    // Scalar shows the peak, not the level, and Chart shows no text at all.
    EXPECT_EQ(M::text({true, 10, 64}, M::Scalar), "64");
    EXPECT_EQ(M::text({true, 10, 64}, M::Percentage), "50 %") << "a peak of 64 is half of 128";
    EXPECT_EQ(M::text({true, 10, 128}, M::Percentage), "100 %");
    EXPECT_EQ(M::text({true, 10, 64}, M::Chart), "");
    EXPECT_EQ(M::text({}, M::Scalar), "");
    // The first bar follows the larger of level and peak, and the second follows the level: {32,
    // 64} gives {64, 32}.
    EXPECT_EQ(M::bars({true, 32, 64}, 128), (M::Bars{64, 32}));
    EXPECT_EQ(M::bars({true, 64, 32}, 128), (M::Bars{64, 64})) << "to the larger of level and peak";
    EXPECT_EQ(M::bars({true, 255, 255}, 100), (M::Bars{100, 100})) << "never past the cell";
    // A zero-width cell gets no bars.
    EXPECT_EQ(M::bars({true, 64, 64}, 0), (M::Bars{}));
}

TEST(AudioCellMath, SequenceLevelsDifferencesAndMarks) {
    EXPECT_EQ(M::analogLevel(65535), M::kNoLevel);
    // Only the low 16 bits count: 40 | 18 << 16 reads as 40.
    EXPECT_EQ(M::analogLevel(40 | 18u << 16), 40);
    EXPECT_EQ(M::analogLevel(129), M::kNoLevel) << "above 128 means no level";
    EXPECT_EQ(M::digitalLevel(65535), M::kNoLevel);
    // With 0xFFFF in the low half, the level is the upper half less one: 18 gives 17 and 1 gives
    // 0.
    EXPECT_EQ(M::digitalLevel(0xFFFF | 18u << 16), 17);
    EXPECT_EQ(M::digitalLevel(0xFFFF | 1u << 16), 0);
    constexpr int none = M::kNoLevel;
    struct Case {
        int a, b;
        std::uint8_t mode;
        int expected;
    } cases[] = {
        {50, 20, M::AMinusB, 30}, {20, 50, M::AMinusB, 0},   {50, none, M::AMinusB, 50}, {none, 20, M::AMinusB, 0},
        {20, 50, M::BMinusA, 30}, {50, 20, M::BMinusA, 0},   {none, 20, M::BMinusA, 20}, {50, none, M::BMinusA, 0},
        {20, 50, M::Magnitude, 30}, {none, 20, M::Magnitude, 20}, {50, none, M::Magnitude, 50},
        {none, none, M::Magnitude, none}, {none, none, M::AMinusB, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(M::shownLevel(c.a, c.b, M::Difference, c.mode), c.expected) << c.a << " " << c.b << " " << int(c.mode);
    // The Reference view shows the B value.
    EXPECT_EQ(M::shownLevel(5, 9, M::Reference, 0), 9);
    EXPECT_TRUE(M::shownDetect(-1, 1, M::Difference));
    EXPECT_FALSE(M::shownDetect(-1, 1, M::Live));
    // Toggling cycles -1 to 1, 1 to 0 and 0 to 1.
    EXPECT_EQ(M::toggledMark(-1), 1);
    EXPECT_EQ(M::toggledMark(1), 0);
    EXPECT_EQ(M::toggledMark(0), 1);
    // Modes 1 and 3 both give a percentage, and mode 2 gives no text.
    EXPECT_EQ(M::levelText(64, 0), "64");
    EXPECT_EQ(M::levelText(64, 1), "50 %");
    EXPECT_EQ(M::levelText(64, 3), "50 %");
    EXPECT_EQ(M::levelText(64, 2), "");
    EXPECT_EQ(M::levelText(none, 0), "");
    EXPECT_EQ(M::levelBar(64, 134), 64);
    // 64 fits a 134-wide cell, but a 4-wide cell gets no bar.
    EXPECT_EQ(M::levelBar(64, 4), 0) << "a cell too narrow for a bar";
}

TEST(AudioResultsModel, TakesBothSetsOnEachRefresh) {
    ManualResults results;
    results.write(ManualResults::Live, [](ManualResults::Parts& p) {
        p.audio.pairs[3] = cell(20, 40);
        p.audio.shield[1] = cell(5, 6);
    });
    results.write(ManualResults::Reference, [](ManualResults::Parts& p) { p.audio.pairs[3] = cell(10, 10); });
    AudioResultsModel model;
    // take reads both the Live and the Reference sets. The difference for pair 3 is then 20 - 10 =
    // 10 and 40 - 10 = 30.
    model.take(results);
    EXPECT_EQ(model.cell(AudioPass::List::Pairs, 3, M::Difference, M::AMinusB), (M::Shown{true, 10, 30}));
    EXPECT_EQ(model.cell(AudioPass::List::Shield, 1, M::Live, 0), (M::Shown{true, 5, 6}));
    EXPECT_EQ(model.cell(AudioPass::List::Earth, 1, M::Live, 0), M::Shown{});
    // Pair indices run from 0 to 27, so 28 returns an empty Shown.
    EXPECT_EQ(model.cell(AudioPass::List::Pairs, 28, M::Live, 0), M::Shown{}) << "out of range";
}

TEST(SeqAudioModel, ASideFromTheCurrentStageBFromTheCompareStage) {
    jobdb::SequenceResults live, reference;
    live.stageAt(1).getAudio()->set(0, 40 | 11u << 16, 1, 0);
    live.stageAt(3).getAudio()->set(0, 25, -1, 0);
    reference.stageAt(3).getAudio()->set(0, 100, 0, 0);
    SeqAudioModel model(live, reference);
    // With the second field true, B reads live stage 3. The row is 40 - 25 = 15, then 10, which
    // matches the upper half 11 less one against a B side with no second level. The marks 1 and -1
    // show a detection in the Difference view.
    model.refresh({1, true, 3, M::Difference, M::AMinusB});
    EXPECT_EQ(model.row(0), (SeqAudioModel::Row{15, 10, true}));
    // With false, B reads reference stage 3, so the Reference view shows 100 and no second level.
    model.refresh({1, false, 3, M::Reference, 0});
    EXPECT_EQ(model.row(0), (SeqAudioModel::Row{100, M::kNoLevel, false}));
    // Pair 1 has no audio data, so its row stays default-constructed.
    EXPECT_EQ(model.row(1), SeqAudioModel::Row{});
}
