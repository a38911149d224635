/*
 * Exercises the pair classification screen on the simulator fixture: how it comes up, a run over
 * the classification line and the bars drawn from its balance values, a Stop part-way through, the
 * live and reference commands, the case with no pair to measure, and the option lock question
 * asked on reset. Each test drives the screen by clicks or settings, pumps the event loop, then
 * reads table cells and row looks.
 */
#include "tests/screens/manual/classify/SimScreenFixture.h"

#include "screens/manual/classify/BalanceExponent.h"
#include "screens/manual/classify/DlgManualClassify.h"
#include "screens/manual/shared/OptionLockQuestion.h"

#include "core/model/ActiveTestKind.h"
#include "ui/DlgBase.h"
#include "ui/DlgMessage.h"

using Kind = BalanceScale::Look::Kind;

class DlgManualClassifyTest : public simscreen_test::SimScreenTest<DlgManualClassify> {
protected:
    // Width handed to every row look; a full bar is exactly this long.
    static constexpr int kBar = 300;
    BalanceScale::Look look(int a, int b) { return screen->list().lookOf(rowOf(a, b), kBar); }
    // Reads the live balanced cell of a wire pair by first mapping the two wires to their natural
    // pair index, which stays -1 unless the mapping writes it.
    std::uint16_t balanceOf(int a, int b) {
        int natural = -1;
        WireMap::wiresToNaturalPair(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), &natural);
        return screen->table().cell(ClassifyTable::Live, natural, ClassifyTable::kBalanced).value;
    }
};

TEST_F(DlgManualClassifyTest, ComesUpWithTheBalancedColumnAndTheConnectionsPanel) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "Pair Classification");
    EXPECT_EQ(screen->itemText(DlgManualClassify::T::kHintId), DlgManualClassify::kHint);
    EXPECT_EQ(ActiveTestKind.get(), DlgManualClassify::kTestKind);
    EXPECT_EQ(displayModeValue().get(), 2);
    EXPECT_EQ(screen->options(), 0x80);
    for (int id : {DlgManualClassify::T::kLineBalanceId, DlgManualClassify::T::kClassifyPairsId,
                   DlgManualClassify::T::kAllPairsId, DlgManualClassify::T::kPoweredHeadingId})
        EXPECT_FALSE(screen->item(id)->isVisible()) << id;
    const plat::Rect heading = screen->item(DlgManualClassify::T::kBalancedHeadingId)->windowRect();
    const plat::Rect list = screen->list().windowRect();
    // The balanced heading spans the list horizontally.
    EXPECT_EQ(heading.left, list.left);
    EXPECT_EQ(heading.right, list.right);
    guitest::pumpFor(20);
    // Exactly one panel was asked for once the posted work ran.
    EXPECT_EQ(main.shownSoFar(), std::vector<plat::LParam>{DlgManualClassify::kConnectionsPanel});
    // A connection panel already shown stays.
    currentPanelValue().set(DlgManualClassify::kDefineConnectionPanel, 0);
    screen->reset();
    guitest::pumpFor(20);
    EXPECT_EQ(main.shownSoFar().size(), 1u);
}

TEST_F(DlgManualClassifyTest, StartMeasuresEveryPairAndTheBarsFollowTheLineModel) {
    lineWith(simscreen_test::kClassifyLine);
    clickStart();
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    // The values are the line model's: scalars exactly, profiles within a sample step.
    EXPECT_EQ(balanceOf(1, 2), 120);
    EXPECT_EQ(balanceOf(3, 6), 240);
    EXPECT_NEAR(balanceOf(4, 5), 150, 2);
    EXPECT_NEAR(balanceOf(7, 8), 300, 4);
    // The reference is the 120 of pair 1-2, the smallest value of the line, against which every
    // bar is scaled.
    EXPECT_EQ(screen->table().reference(), 120);
    // The best pair has the full bar; the others shrink with the ninth power of the ratio.
    EXPECT_EQ(look(1, 2).kind, Kind::Bar);
    EXPECT_EQ(look(1, 2).barLength, kBar);
    EXPECT_EQ(look(4, 5).barLength, BalanceScale::barLength(kBar, balanceOf(4, 5), 120, 9));
    // 240 / 120 is 2, 2^9 is 512, and 300 / 512 is under one, hence a bar of 0.
    EXPECT_EQ(look(3, 6).barLength, 0) << "twice the best with k = 9: w / 512";
    EXPECT_TRUE(look(1, 8).noAnswer) << "the silent pair is given up and marked";
    EXPECT_EQ(look(1, 8).text, "No answer");
    savePng("manual_classify_bars.png");

    // A smaller exponent widens the bars; the values as numbers in the scalar style.
    balanceExponentValue().set(1, 1);
    guitest::pumpFor(20);
    // With k = 1 the ratio 2 halves the bar: 300 / 2 = 150.
    EXPECT_EQ(look(3, 6).barLength, kBar / 2);
    displayModeValue().set(0, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(look(3, 6).text, "240");
    savePng("manual_classify_values.png");
    // These shared values are not put back by the fixture's restore, so later tests would see the
    // changed exponent and mode.
    balanceExponentValue().set(9, 1);
    displayModeValue().set(2, 1);
}

TEST_F(DlgManualClassifyTest, StopEndsTheRunAndLiveAndReferenceTradePlaces) {
    lineWith(simscreen_test::kClassifyLine);
    // An undivided DMM wait and a 150 ms result delay slow the run enough for the Stop to land
    // part-way.
    DmmPass::setWaitDivisor(1);
    sim.analogInstruments().setResultDelayMs(150);
    clickStart();
    ASSERT_TRUE(guitest::pumpUntil([&] { return look(1, 2).kind == Kind::Bar; }, 20000));
    savePng("manual_classify_running.png");
    clickStart(); // Stop
    ASSERT_TRUE(waitIdle(10000));
    EXPECT_FALSE(look(7, 8).kind == Kind::Bar) << "the last pairs were never reached";
    // The body puts the front end back after the stop, which does not wait for it.
    EXPECT_TRUE(guitest::pumpUntil([&] { return sim.analog().state(36)[0] == 0x02; }, 10000))
        << "the front end is put back";

    // The reference now holds the run, so after the live set is cleared only the swap brings the
    // bars back.
    screen->copyLiveToReference();
    screen->clearLive();
    EXPECT_EQ(look(1, 2).kind, Kind::Blank) << "only the live set is drawn";
    screen->swapLiveAndReference();
    EXPECT_EQ(look(1, 2).kind, Kind::Bar);
}

TEST_F(DlgManualClassifyTest, NoPairAvailableLeavesTheTableEmpty) {
    // A single available wire leaves no pair, so the run starts no sweep.
    Device::instance().wireMap.setAvailableWires(0x01, 0);
    clickStart();
    ASSERT_TRUE(waitIdle());
    // 65535, the largest uint16, is the reference when no pair was measured.
    EXPECT_EQ(screen->table().reference(), 65535);
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), 0u);
}

TEST_F(DlgManualClassifyTest, TheOptionLockQuestionOnReset) {
    ShellSettings& s = ShellSettings::instance();
    // Lock on with pairs mode 2 is the combination that makes reset ask.
    s.optionLock.set(1, 0);
    s.pairsMode.set(2, 0);
    std::string asked;
    // The pushed handler answers the next dialog, keeping its text; answering No leaves both
    // settings unchanged.
    runner.push([&](plat::Dialog& d) {
        asked = static_cast<DlgMessage&>(d).text();
        return 0; // No
    });
    screen->reset();
    EXPECT_EQ(asked, "Option Lock mismatch with typical usage.  Unlock?");
    EXPECT_EQ(s.optionLock.get(), 1);
    EXPECT_EQ(s.pairsMode.get(), 2);
    // Answering Yes clears both the lock and the pairs mode to 0.
    runner.pushResult(1); // Yes
    screen->reset();
    EXPECT_EQ(s.optionLock.get(), 0);
    EXPECT_EQ(s.pairsMode.get(), 0);
}
