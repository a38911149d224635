// The sequence FDR screen over the in-process simulator: a run in the On Hook stage into the End of
// Line block (cleared first), the pair list and plot drawn from the stage block, the compare view's
// Difference, the range switch and the knob, and the screenshots.

#include "tests/screens/support/SeqScreenOnSimulator.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/model/ActiveTestKind.h"
#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrViewSettings.h"
#include "screens/sequence/fdr/DlgSeqFDR.h"
#include "ui/ShellValues.h"

#include <string>

namespace {

using FdrIds = FdrTemplates;

class SeqFdrScreenTest : public screentest::SeqScreenOnSimulator<DlgSeqFDR> {
protected:
    void onSimulatorStarted() override { sim.analogInstruments().setResultDelayMs(60); }
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        FdrMode.set(0, 0);
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);
        sequenceSettings(0);
        compareWith(1, 4);
        ShellSettings::instance().fdrCalibrationMode.set(0, 0);
        FdrViewSettings& v = FdrViewSettings::instance();
        v.distanceRange.set(0, 0);
        v.shortView.setAll(0, 127, 255, 0);
        v.longView.setAll(0, 127, 255, 0);
        selectPairFirst(d, 4, 5);
    }
    void restore() override { FdrMode.set(0, 0); }

    static std::uint8_t flagOf(int stage, int a, int b) {
        std::uint8_t flag = 0;
        SeqFdrPass::blockOf(jobdb::LiveSequence, stage)->get(FdrPass::slotOf(a, b), &flag, nullptr);
        return flag;
    }
    static FdrWindow window() { return FdrTracePlot::window(); }
};

} // namespace

TEST_F(SeqFdrScreenTest, ARunInOnHookFillsEndOfLineAndIsDrawn) {
    std::string error;
    ASSERT_TRUE(sim.lineModel().parse("reflection pair=4-5 distance=100 kind=open\n"
                                      "reflection pair=1-2 distance=60 kind=short\n",
                                      error))
        << error;
    // An old End of Line trace on a pair the run will not reach.
    Device::instance().wireMap.setAvailableWires(0x3F, 0); // wires 7 and 8 missing
    jobdb::FdrResultBlock::Record old{};
    SeqFdrPass::blockOf(jobdb::LiveSequence, 4)->set(FdrPass::slotOf(7, 8), 3, old.data(), old.data() + 4096, 0);

    EXPECT_EQ(ActiveTestKind.get(), DlgSeqFDR::kTestKind);
    click(DlgSeqBase::kStartStopId);
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(flagOf(4, 4, 5), 3);
    EXPECT_EQ(flagOf(4, 1, 2), 3);
    EXPECT_EQ(flagOf(4, 7, 8), jobdb::ResultsLayout::kNoRecord) << "the old trace is gone";
    EXPECT_EQ(flagOf(4, 1, 7), jobdb::ResultsLayout::kNoRecord) << "wire 7 is missing";
    EXPECT_TRUE(screen->plotModel().hasData(FdrPass::slotOf(4, 5), 0)) << "the plot reads End of Line";
    EXPECT_EQ(screen->plotModel().live()[static_cast<std::size_t>(FdrPass::slotOf(4, 5))].twoTraces, 1u);
    EXPECT_EQ(FdrMode.get(), 0);
    savePng("seq_fdr_trace.png");

    // Compared with itself in the End of Line stage: live above, B below.
    ShellSettings::instance().seqCompareMode.set(2, 1);
    guitest::pumpFor(40);
    EXPECT_TRUE(screen->plotModel().hasData(FdrPass::slotOf(4, 5), 1));
    savePng("seq_fdr_difference.png");
}

TEST_F(SeqFdrScreenTest, RangeSwitchUnitsAndKnob) {
    // Long -> Short with Long step 1 and Short step 4: the cursor's index times 4.
    FdrViewSettings::instance().distanceRange.set(1, 1);
    FdrViewSettings::instance().longView.setAll(0, 20, 255, 1);
    guitest::pumpFor(20);
    click(FdrIds::kShortId);
    EXPECT_EQ(FdrTracePlot::range(), 0);
    EXPECT_EQ(window().cursor, 80);
    // Index 100 of the Long range: 1608.87 ft, 490.509 m.
    FdrViewSettings::instance().distanceRange.set(1, 1);
    FdrViewSettings::instance().longView.setAll(0, 100, 255, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->plot().cursorText(), "1608.87 ft");
    click(FdrIds::kMetricId);
    EXPECT_EQ(screen->plot().cursorText(), "490.509 m");
    click(FdrIds::kEnglishId);
    // Knob +1 moves the cursor by 1, -1 by 0 (half the steps, toward zero).
    screen->plot().setFocus();
    EXPECT_TRUE(screen->onKnob(1));
    EXPECT_EQ(window().cursor, 101);
    EXPECT_TRUE(screen->onKnob(-1));
    EXPECT_EQ(window().cursor, 101);
    // Zoom: 255 -> 127 -> 63 -> 31, then "+" is disabled.
    for (int expected : {127, 63, 31}) {
        click(FdrIds::kZoomInId);
        EXPECT_EQ(window().width(), expected);
    }
    EXPECT_FALSE(screen->zoomInButton().isEnabled());
    EXPECT_TRUE(screen->zoomOutButton().isEnabled());
}
