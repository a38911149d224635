// The sequence RF spectrum screen over the in-process simulator (its default line: a 7,000 kHz carrier
// on 1-2, a 27,125 kHz one on 4-5): a sweep of the 28 pairs into the current stage, drawn from the
// stage block, compared with another stage, and Analyze on the selected pair; the screenshots.

#include "tests/screens/support/RfSpectrumStart.h"
#include "tests/screens/support/SeqScreenOnSimulator.h"

#include "core/model/ActiveTestKind.h"
#include "jobdb/ResultsLayout.h"
#include "passes/rfspectrum/RfSpectrumPass.h"
#include "passes/rfspectrum/SeqRfSpectrumPass.h"
#include "screens/sequence/rfspectrum/DlgSeqRFSpectrum.h"

#include <algorithm>
#include <string>

namespace {

using RfSpectrumIds = RfSpectrumTemplates;

class SeqRfScreenTest : public screentest::SeqScreenOnSimulator<DlgSeqRFSpectrum> {
protected:
    void onSimulatorStarted() override { sim.analogRf().setBlockGapMs(5, 15); }
    void prepare(Device& d) override {
        d.wirePairs.applyHardwareVersion('G');
        ASSERT_EQ(d.modeSelect.setMode(0x02, 7, 5, nullptr), 1);
        d.wireMap.setAvailableWires(0xFF, 0);
        sequenceSettings(0);
        compareWith(1, 4);
        ShellSettings::instance().traceDrawing.set(0, 0);
        screentest::startRanges();
        selectPairFirst(d, 4, 5);
    }

    static std::uint8_t flagOf(int stage, int a, int b) {
        std::uint8_t flag = 0;
        SeqRfSpectrumPass::blockOf(jobdb::LiveSequence, stage)->get(RfSpectrumPass::slotOf(a, b), &flag, nullptr);
        return flag;
    }
    static jobdb::RfSpectrumResultBlock::Record recordOf(int stage, int a, int b) {
        jobdb::RfSpectrumResultBlock::Record r{};
        SeqRfSpectrumPass::blockOf(jobdb::LiveSequence, stage)->get(RfSpectrumPass::slotOf(a, b), nullptr, &r);
        return r;
    }
    void type(const std::string& text) { screentest::typeFrequency(*screen, text); }
};

} // namespace

TEST_F(SeqRfScreenTest, ASweepFillsTheStageForEveryPairAndIsCompared) {
    EXPECT_EQ(screen->getName(), "Seq_RF_Spectrum");
    EXPECT_EQ(ActiveTestKind.get(), DlgSeqRFSpectrum::kTestKind);
    ShellSettings::instance().currentStage.set(1, 1);
    screen->start();
    EXPECT_TRUE(running());
    EXPECT_FALSE(screen->view().analyzeButton.isEnabled()); // no Analyze during a sweep
    ASSERT_TRUE(waitIdle());
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            EXPECT_EQ(flagOf(1, a, b), 1) << a << "-" << b;
    const auto r = recordOf(1, 1, 2);
    const auto peak = std::max_element(r.begin() + 600, r.begin() + 800) - r.begin();
    EXPECT_EQ(30 + 10 * static_cast<int>(peak), 7000);
    EXPECT_TRUE(screen->records().hasData(0, RfSpectrumPass::slotOf(4, 5)));
    EXPECT_TRUE(screen->view().analyzeButton.isEnabled());

    // Wire 8 away: its seven pairs are skipped and keep no data (the stage was cleared at Start).
    Device::instance().wireMap.setAvailableWires(0x7F, 1);
    ShellSettings::instance().currentStage.set(2, 1);
    screen->start();
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(flagOf(2, 1, 8), jobdb::ResultsLayout::kNoRecord);
    EXPECT_EQ(flagOf(2, 4, 5), 1);
    Device::instance().wireMap.setAvailableWires(0xFF, 1);

    // B: the Off Hook stage of the live sequence, in the difference view.
    ShellSettings::instance().seqCompareSource.set(1, 1);
    ShellSettings::instance().seqCompareStage.set(1, 1);
    ShellSettings::instance().seqCompareMode.set(2, 1);
    guitest::pumpFor(50);
    EXPECT_TRUE(screen->records().hasData(1, RfSpectrumPass::slotOf(1, 8)));
    EXPECT_FALSE(screen->records().hasData(0, RfSpectrumPass::slotOf(1, 8)));
    Device::instance().wirePairs.setPair(4, 5, 1);
    screen->selectPair(4, 5);
    type("27125");
    click(RfSpectrumIds::kGoId);
    savePng("seq_rf_spectrum.png");
    ShellSettings::instance().seqCompareMode.set(0, 1);
}

TEST_F(SeqRfScreenTest, AnalyzeStaysOnTheSelectedPairUntilStopped) {
    RfRanges::instance().frequency.setValue(27125, 1);
    click(RfSpectrumIds::kAnalyzeId);
    EXPECT_TRUE(running());
    EXPECT_EQ(RfRanges::get(RfRanges::instance().window), (RfSpan{26614, 27125, 27637}));
    ASSERT_TRUE(guitest::pumpUntil(
        [] { return Device::instance().rfSpectrumResult.getLastBlock().count == 1024; }, 20000));
    const auto block = Device::instance().rfSpectrumResult.buffer();
    EXPECT_EQ(26614 + (std::max_element(block.begin(), block.end()) - block.begin()), 27125);
    guitest::pumpFor(400);
    savePng("seq_rf_spectrum_analyze.png");
    click(RfSpectrumIds::kSweepId); // Sweep during Analyze: the analysis stops, a sweep starts
    EXPECT_FALSE(screen->view().analyzeMode());
    screen->stop();
    ASSERT_TRUE(waitIdle(10000));
}
