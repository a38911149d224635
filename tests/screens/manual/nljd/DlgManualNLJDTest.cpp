/*
 * Tests of the manual NLJD screen, run on the RF-level screen fixture with pair 4-5: power is set
 * on the power bar, a run is started, and the second and third harmonic levels per pair row are
 * compared with what the simulator's junction model gives for the same pair and power. The NLJD
 * live and reference results are reset before each test, so nothing from a previous test shows in
 * the rows. One plain test checks the level bar's pointer mapping and the knob's halving on their
 * own.
 */
#include "tests/screens/manual/rflevel/RfLevelScreenFixture.h"

#include "core/model/ActiveTestKind.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "screens/manual/nljd/DlgManualNLJD.h"
#include "sim/JunctionModel.h"
#include "passes/common/CompareCell.h"
#include "ui/DlgBase.h"
#include "ui/ShellValues.h"

using Results = jobdb::ManualResults;
using NljdIds = NljdTemplates;

namespace {

class DlgManualNLJDTest : public rflevelscreen_test::RfLevelScreenTest<DlgManualNLJD> {
protected:
    void SetUp() override {
        // The reset has to come before the base SetUp, which opens the screen that draws these
        // results.
        for (auto set : {Results::Live, Results::Reference})
            Results::global().resetPart(Results::Test::Nljd, set);
        rflevelscreen_test::RfLevelScreenTest<DlgManualNLJD>::SetUp();
    }
    // The expected screen reading for harmonic n on pair a-b at the given power, taken from the
    // junction model over the simulator's current line and truncated to int.
    int expected(int a, int b, int n, int power) {
        return static_cast<int>(sim::JunctionModel::readingOf(
            sim::JunctionModel(sim.lineModel()).harmonicDbm(a, b, n, static_cast<std::uint8_t>(power))));
    }
};

TEST(NljdLevelCtrl, ValueFromThePointerHeight) {
    struct Case {
        int y, expected;
    };
    // The bar runs from 0 at the top to 100 at the bottom, mapping to 255 and 0; y outside that
    // range clamps, and in-between values truncate, e.g. y=50 gives 127 from 127.5.
    const Case cases[] = {{-5, 255}, {0, 255}, {100, 0}, {150, 0}, {50, 127}, {1, 252}, {99, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(NljdLevelCtrl::valueAt(c.y, 0, 100), c.expected) << c.y;
    EXPECT_EQ(NljdLevelCtrl::valueAt(10, 10, 10), 0) << "an empty bar divides by nothing";
    // The cases fit n/2 rounded upward: 3 gives 2, 2 gives 1, and -3 gives -1.
    EXPECT_EQ(NljdBars::halfSteps(3), 2);
    EXPECT_EQ(NljdBars::halfSteps(-3), -1);
    EXPECT_EQ(NljdBars::halfSteps(2), 1);
}

TEST_F(DlgManualNLJDTest, SinglePairShowsTheJunctionsHarmonics) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "NLJD");
    EXPECT_EQ(ActiveTestKind.get(), DlgManualNLJD::kTestKind);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerTextId), "0.0 %");
    // The caution from the start; under it, at power 0 (a run sends nothing), how to raise it.
    EXPECT_EQ(screen->itemText(NljdIds::kHintId), NljdView::kHint);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerHintId), NljdView::kNoPowerHint);
    screen->bars().power().set(128, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerTextId), "50.1 %");
    EXPECT_EQ(screen->itemText(NljdIds::kHintId), NljdView::kHint);
    EXPECT_EQ(screen->itemText(NljdIds::kPowerHintId), "");
    // The knob on the power bar: +3 steps is +2.
    screen->onKnob(3);
    // +3 knob steps become +2 through the same halving, so 128 goes to 130.
    EXPECT_EQ(screen->bars().power().get(), 130);
    screen->bars().power().set(200, 1);
    clickStart();
    ASSERT_TRUE(waitIdle());
    const NljdCells::Levels second = screen->rowLevels(rowOf(4, 5), 0);
    const NljdCells::Levels third = screen->rowLevels(rowOf(4, 5), 1);
    ASSERT_TRUE(second.last.has_value());
    ASSERT_TRUE(third.last.has_value());
    // The screen's reading may differ from the model by up to 2.
    EXPECT_NEAR(*second.last, expected(4, 5, 2, 200), 2);
    EXPECT_NEAR(*third.last, expected(4, 5, 3, 200), 2);
    EXPECT_EQ(screen->itemText(NljdIds::kSecondTextId), CompareCell::tenthsText(*second.last));
    EXPECT_EQ(Device::instance().nljdConfig.get().flags, NljdStep::kIdle) << "idle at the end";
    // "Overlay": one column and the "Levels" heading.
    EXPECT_TRUE(screen->item(NljdIds::kLevelsHeadingId)->isVisible());
    EXPECT_FALSE(screen->item(NljdIds::kSecondHeadingId)->isVisible());
    EXPECT_EQ(screen->pairList().columnCount(), 1);
    savePng("nljd_overlay.png");
    displayModeValue().set(2, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->pairList().columnCount(), 2);
    EXPECT_TRUE(screen->item(NljdIds::kSecondHeadingId)->isVisible());
    savePng("nljd_chart.png");
}

TEST_F(DlgManualNLJDTest, ThirdHarmonicOnlyAndSaveRecall) {
    screen->bars().power().set(255, 1);
    // Index 1 of the tests combo runs only the third harmonic, so the second-harmonic column must
    // stay empty.
    screen->testsCombo().setCurSel(1);
    command(NljdIds::kTestsId, plat::CBN_SELCHANGE);
    clickStart();
    ASSERT_TRUE(waitIdle());
    const int row = rowOf(4, 5);
    EXPECT_FALSE(screen->rowLevels(row, 0).last.has_value());
    const std::optional<int> third = screen->rowLevels(row, 1).last;
    ASSERT_TRUE(third.has_value());
    openJob("nljd.VRN");
    saveData("Desk");
    // One header row in T_NLJD_MANUAL for the single save.
    EXPECT_EQ(rflevelscreen_test::sqliteTool(root / "CF" / "nljd.VRN", "SELECT COUNT(*) FROM T_NLJD_MANUAL;"), "1\n");
    screen->clearLive();
    EXPECT_FALSE(screen->rowLevels(row, 1).last.has_value());
    recallData();
    EXPECT_EQ(screen->rowLevels(row, 1).last, third);
}

} // namespace
