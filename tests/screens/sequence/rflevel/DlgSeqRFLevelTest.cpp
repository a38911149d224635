/*
 * Runs the sequence RF level and antenna screens over the in-process simulator, both on the shared
 * RF level fixture. The RF level test runs a pass into the current stage and checks that only that
 * stage's block is filled, with readings that follow the simulated carriers. It then seeds the
 * reference sequence and walks the compare settings (difference direction, B alone, list display).
 * The antenna test has the simulator report a probe, then runs a pass into the current stage. That
 * pass measures only the low band, keeps the stored high band, and locks the antenna choice while
 * running.
 */
#include "tests/screens/manual/rflevel/RfLevelScreenFixture.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/SequenceGlobals.h"
#include "screens/sequence/rflevel/DlgSeqAntenna.h"
#include "screens/sequence/rflevel/DlgSeqRFLevel.h"
#include "ui/DlgBase.h"
#include "ui/ShellValues.h"

namespace {

using DlgSeqRFLevelTest = rflevelscreen_test::SeqRfLevelScreenTest<DlgSeqRFLevel, 0>;
using DlgSeqAntennaTest = rflevelscreen_test::SeqRfLevelScreenTest<DlgSeqAntenna, 0>;

TEST_F(DlgSeqRFLevelTest, PassFillsTheStageAndComparesWithTheReference) {
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqRFLevel::kTestKind);
    // A carrier on 4-5 and one on 1-2; every other pair should read near the floor.
    lineWith("carrier freq=7000 level=-30 pair=4-5\ncarrier freq=27125 level=-40 pair=1-2\n");
    ShellSettings::instance().currentStage.set(2, 1);
    clickStart();
    // The graph timer is running while the pass is in progress.
    EXPECT_TRUE(screen->hasTimer(RfLevelViews::kGraphTimer));
    ASSERT_TRUE(waitIdle());
    const jobdb::RfLevelResultBlock* block = SeqRfLevelPass::levelBlock(jobdb::LiveSequence, 2);
    ASSERT_NE(block, nullptr);
    for (int natural = 0; natural < 28; ++natural) {
        std::uint16_t level = 0;
        block->get(natural, &level);
        // Every one of the 28 stored levels fits below 256.
        EXPECT_LT(level, 256) << natural;
    }
    const std::optional<int> live45 = screen->rowValue(rowOf(4, 5));
    ASSERT_TRUE(live45.has_value());
    // The -30 level carrier on 4-5 is expected to read between 85 and 115, and 7-8, which has no
    // carrier, at most 15.
    EXPECT_GE(*live45, 85);
    EXPECT_LE(*live45, 115);
    EXPECT_LE(*screen->rowValue(rowOf(7, 8)), 15);
    EXPECT_TRUE(SeqRfLevelPass::levelBlock(jobdb::LiveSequence, 0)->isEmpty()) << "only the current stage";
    savePng("seq_rf_level.png");

    // The reference's stage 2 holds 50 on 4-5 and nothing on 1-3: A - B, where a missing B counts as 0.
    const std::optional<int> live13 = screen->rowValue(rowOf(1, 3));
    ASSERT_TRUE(live13.has_value());
    int natural = 0;
    WireMap::wiresToNaturalPair(4, 5, &natural);
    SeqRfLevelPass::levelBlock(jobdb::ReferenceSequence, 2)->set(natural, 50, 1);
    ShellSettings& s = ShellSettings::instance();
    // B is stage 2 of the reference, shown as A - B. For example, 4-5 shows the live reading minus
    // 50.
    s.seqCompareStage.set(2, 1);
    s.seqCompareDifference.set(0, 1);
    s.seqCompareMode.set(2, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->rowValue(rowOf(4, 5)), *live45 - 50);
    EXPECT_EQ(screen->rowValue(rowOf(1, 3)), *live13) << "A alone";
    s.seqCompareDifference.set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->rowValue(rowOf(4, 5)), 0) << "B - A below 0 shows 0";
    EXPECT_EQ(screen->rowValue(rowOf(1, 3)), 0) << "B - A with no B";
    // Mode 1 shows B only, so a pair without a reference record has no value at all.
    s.seqCompareMode.set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->rowValue(rowOf(4, 5)), 50) << "B alone";
    EXPECT_EQ(screen->rowValue(rowOf(1, 3)), std::nullopt) << "no B";
    s.seqCompareMode.set(2, 1);
    s.seqCompareDifference.set(0, 1);
    displayModeValue().set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->listDisplay(), 1);
    savePng("seq_rf_level_difference.png");
}

TEST_F(DlgSeqAntennaTest, DetectsTheProbeAndMeasuresTheLowBandOnly) {
    std::string why;
    // This simulator command makes the screen detect the low-frequency probe within five seconds.
    ASSERT_TRUE(sim.command("antenna 230", why)) << why;
    ASSERT_TRUE(guitest::pumpUntil(
        [this] { return screen->detectionText() == "Low Frequency VORNE RF Probe Antenna detected"; }, 5000))
        << screen->detectionText();
    EXPECT_TRUE(screen->probeButton().getCheck());
    EXPECT_FALSE(screen->microwaveButton().getCheck());
    ShellSettings::instance().currentStage.set(3, 1);
    // Both bands are seeded with known values, so the run must replace the low one (11) and leave
    // the high one (22).
    SeqRfLevelPass::antennaBlock(jobdb::LiveSequence, 3)->set(11, 22, 0);
    clickStart();
    EXPECT_FALSE(screen->probeButton().isEnabled()) << "the antenna choice is fixed while running";
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(screen->probeButton().isEnabled());
    std::uint16_t low = 0, high = 0;
    SeqRfLevelPass::antennaBlock(jobdb::LiveSequence, 3)->get(&low, &high);
    EXPECT_NE(low, 11) << "the low band measured";
    EXPECT_GE(low, 55);
    EXPECT_LE(low, 85);
    EXPECT_EQ(high, 22) << "the high band kept";
    EXPECT_EQ(screen->bandValue(0), low);
    savePng("seq_antenna.png");

    // A different antenna command switches the detection to the microwave antenna and its button.
    ASSERT_TRUE(sim.command("antenna 210", why)) << why;
    ASSERT_TRUE(guitest::pumpUntil([this] { return screen->microwaveButton().getCheck(); }, 5000));
    EXPECT_EQ(screen->detectionText(), "High Frequency VORNE Microwave Antenna detected");
}

} // namespace
