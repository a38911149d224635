/*
 * Runs the sequence NLJD screen over the in-process simulator through the shared RF level fixture.
 * The first test checks the power readout and hints, then runs a pass over a line with two
 * junctions. It checks that every pair's record holds the power used, and that the list rows match
 * what the simulator's junction model predicts. It also checks that the compare settings change
 * the shown values and that the knob moves the power only while idle. The second test shows that a
 * run from another current stage writes into the same block without clearing records it does not
 * reach.
 */
#include "tests/screens/manual/rflevel/RfLevelScreenFixture.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/SequenceGlobals.h"
#include "screens/sequence/nljd/DlgSeqNLJD.h"
#include "sim/JunctionModel.h"
#include "ui/DlgBase.h"
#include "ui/ShellValues.h"

using NljdIds = NljdTemplates;

namespace {

class DlgSeqNLJDTest : public rflevelscreen_test::SeqRfLevelScreenTest<DlgSeqNLJD, 3> {
protected:
    // Asks the simulator's own junction model for harmonic n of pair a-b at the given power,
    // turned into a reading. The checks below then follow the model rather than fixed numbers.
    int expected(int a, int b, int n, int power) {
        return static_cast<int>(sim::JunctionModel::readingOf(
            sim::JunctionModel(sim.lineModel()).harmonicDbm(a, b, n, static_cast<std::uint8_t>(power))));
    }
};

TEST_F(DlgSeqNLJDTest, FullPassIntoTheOpenCircuitStage) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "NLJD");
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqNLJD::kTestKind);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerTextId), "100.0 %");
    // The caution from the start; how to raise the power only while it is 0.
    EXPECT_EQ(screen->itemText(NljdIds::kHintId), NljdView::kHint);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerHintId), "");
    // Dropping the power to 0 is what brings up the hint on how to raise it.
    screen->bars().power().set(0, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerHintId), NljdView::kNoPowerHint);
    savePng("seq_nljd_power_0.png");
    lineWith("junction pair=4-5 distance=3 second=-60 third=-70\njunction pair=2-7 distance=40 second=-55 third=-65\n");
    screen->bars().power().set(128, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerTextId), "50.1 %");
    EXPECT_EQ(screen->itemText(NljdIds::kPowerHintId), "");
    clickStart();
    // The power stays while the run goes on.
    screen->bars().powerBar().setFocus();
    // A knob turn on the focused power bar during the run is ignored; the check after the run
    // still finds 128.
    screen->onKnob(4);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(screen->bars().power().get(), 128);
    const jobdb::NljdResultBlock* block = SeqNljdPass::block(jobdb::LiveSequence);
    // All 28 natural pairs are measured at the set power, junction or not.
    for (int natural = 0; natural < 28; ++natural) {
        std::uint8_t power = 0;
        std::uint16_t second = 0, third = 0;
        block->get(natural, &power, &second, &third);
        EXPECT_EQ(power, 128) << natural;
        EXPECT_LT(second, 256) << natural;
    }
    EXPECT_NEAR(*screen->rowValue(rowOf(4, 5), 0), expected(4, 5, 2, 128), 2);
    EXPECT_NEAR(*screen->rowValue(rowOf(4, 5), 1), expected(4, 5, 3, 128), 2);
    EXPECT_NEAR(*screen->rowValue(rowOf(2, 7), 0), expected(2, 7, 2, 128), 2);
    // Pair 1-8 has no junction on the line, so its reading stays near the floor.
    EXPECT_LE(*screen->rowValue(rowOf(1, 8), 0), 10);
    savePng("seq_nljd.png");

    // A - B with the reference missing shows A; B - A shows 0.
    const std::optional<int> a = screen->rowValue(rowOf(4, 5), 0);
    ShellSettings& s = ShellSettings::instance();
    s.seqCompareMode.set(2, 1);
    EXPECT_EQ(screen->rowValue(rowOf(4, 5), 0), a);
    s.seqCompareDifference.set(1, 1);
    EXPECT_EQ(screen->rowValue(rowOf(4, 5), 0), 0);
    s.seqCompareMode.set(0, 1);
    displayModeValue().set(0, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->pairList().columnCount(), 2);
    savePng("seq_nljd_scalar.png");
    // Idle again: the knob on the power bar moves the power.
    screen->bars().powerBar().setFocus();
    // Four knob steps raise the power from 128 to 130.
    screen->onKnob(4);
    EXPECT_EQ(screen->bars().power().get(), 130);
}

TEST_F(DlgSeqNLJDTest, AnotherStageWritesOpenCircuitWithoutClearingIt) {
    // The block is fetched without a stage, so choosing stage 1 still writes into it. With only
    // wires 4 and 5 available, only pair 4-5 is measured, and the seeded 1-2 record (9, 33, 44)
    // must survive.
    ShellSettings::instance().currentStage.set(1, 1);
    Device::instance().wireMap.setAvailableWires(0x18, 1); // wires 4 and 5
    int other = 0;
    WireMap::wiresToNaturalPair(1, 2, &other);
    SeqNljdPass::block(jobdb::LiveSequence)->set(other, 9, 33, 44, 0);
    clickStart();
    ASSERT_TRUE(waitIdle());
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    SeqNljdPass::block(jobdb::LiveSequence)->get(other, &power, &second, &third);
    EXPECT_EQ(second, 33) << "not cleared";
    int natural = 0;
    WireMap::wiresToNaturalPair(4, 5, &natural);
    SeqNljdPass::block(jobdb::LiveSequence)->get(natural, &power, &second, &third);
    // This run keeps the fixture's full power of 255, because nothing here lowers it.
    EXPECT_EQ(power, 255);
    EXPECT_NEAR(second, expected(4, 5, 2, 255), 2);
}

} // namespace
