#include "tests/screens/manual/rfspectrum/RfScreenFixture.h"
#include "tests/screens/support/SqliteTool.h"

#include "core/model/ActiveTestKind.h"
#include "passes/rfspectrum/RfSpanRules.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "ui/DlgBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using rfscreen_test::RfScreenTest;
using Results = jobdb::ManualResults;
using RfSpectrumIds = RfSpectrumTemplates;

namespace {

using screentest::sqliteTool;

// The frequency of a record's strongest byte between two frequencies.
int peakKHz(const Results::RfSpectrumRecord& r, int from, int to) {
    const auto first = r.spectrum.begin() + (from - 30) / 10, last = r.spectrum.begin() + (to - 30) / 10;
    return 30 + 10 * static_cast<int>(std::max_element(first, last) - r.spectrum.begin());
}

RfSpan frequency() {
    return RfRanges::get(RfRanges::instance().frequency);
}

} // namespace

TEST_F(RfScreenTest, ASweepShowsTheCarriersAndAnalyzeResolvesOneAtOneKilohertz) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "RF Spectrum");
    EXPECT_EQ(ActiveTestKind.get(), DlgManualRFSpectrum::kTestKind);
    // All pairs, once: every pair is swept and the run stops by itself.
    ShellSettings::instance().pairsMode.set(0, 1);
    ShellSettings::instance().continuousMode.set(0, 1);
    clickStart();
    ASSERT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    struct Case {
        int a, b, kHz;
    };
    for (const Case c : {Case{1, 2, 7000}, Case{4, 5, 27125}}) {
        const Results::RfSpectrumRecord r = record(Results::Live, c.a, c.b);
        ASSERT_EQ(r.status, 1u);
        // The marker on the peak reads the carrier's frequency within one sweep step.
        const int peak = peakKHz(r, c.kHz - 1000, c.kHz + 1000);
        RfRanges::instance().frequency.setValue(peak, 1);
        EXPECT_LE(std::abs(frequency().value - c.kHz), 10) << c.kHz;
    }
    EXPECT_EQ(record(Results::Live, 7, 8).status, 1u);

    // Go to 7,000 kHz at 1,280 kHz wide, the marker on the carrier.
    for (int i = 0; i < 7; ++i)
        command(RfSpectrumIds::kSweepZoomInId, plat::BN_CLICKED);
    EXPECT_EQ(frequency().width(), 1280);
    EXPECT_FALSE(screen->view().sweepZoomIn.isEnabled());
    type("7000");
    ASSERT_TRUE(screen->view().goButton.isEnabled());
    command(RfSpectrumIds::kGoId, plat::BN_CLICKED);
    EXPECT_EQ(frequency(), (RfSpan{6360, 7000, 7640}));
    savePng("rf_spectrum_sweep.png");

    // Analyze round the marker: the carrier at 1 kHz resolution, on the selected pair (the sweep left
    // the receiver's last pair selected).
    ShellSettings::instance().pairsMode.set(2, 1);
    selectPair(1, 2);
    command(RfSpectrumIds::kAnalyzeId, plat::BN_CLICKED);
    EXPECT_TRUE(screen->view().analyzeMode());
    EXPECT_EQ(RfRanges::get(RfRanges::instance().window), (RfSpan{6489, 7000, 7512}));
    ASSERT_TRUE(guitest::pumpUntil(
        [] { return Device::instance().rfSpectrumResult.getLastBlock().count == 1024; }, 20000));
    const auto block = Device::instance().rfSpectrumResult.buffer();
    const auto peak = std::max_element(block.begin(), block.end()) - block.begin();
    EXPECT_EQ(6489 + peak, 7000);
    EXPECT_LT(block[static_cast<std::size_t>(peak) + 3] + 5, block[static_cast<std::size_t>(peak)]);
    for (int i = 0; i < 2; ++i)
        command(RfSpectrumIds::kAnalyzeZoomInId, plat::BN_CLICKED);
    EXPECT_EQ(RfRanges::get(RfRanges::instance().view).width(), 296);
    guitest::pumpFor(400);
    savePng("rf_spectrum_analyze.png");
    // "Clear" is refused while a run writes.
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 0);
    EXPECT_EQ(record(Results::Live, 1, 2).status, 1u);
    clickStart(); // Stop
    ASSERT_TRUE(waitIdle(10000));
    // The body sets the idle sweep up after the stop, which does not wait for it.
    EXPECT_TRUE(guitest::pumpUntil(
        [] { return Device::instance().rfSpectrumConfig.get().flags == RfSpectrumConfig::kSweepIdle; },
        10000));
}

TEST_F(RfScreenTest, GoZoomAndTheAnalyzeWindowFollowTheirRules) {
    struct Typed {
        const char* text;
        bool enabled;
    };
    for (const Typed t :
         {Typed{"90000", false}, Typed{"29", false}, Typed{"30", true}, Typed{"850001", true}}) {
        type(t.text);
        EXPECT_EQ(screen->view().goButton.isEnabled(), t.enabled) << t.text;
    }
    // The edit takes five digits at most.
    EXPECT_EQ(screen->view().frequency.windowText(), "85000");
    EXPECT_TRUE(screen->view().sweepZoomIn.isEnabled());
    EXPECT_FALSE(screen->view().sweepZoomOut.isEnabled());

    // Go at 100 kHz on the full span leaves the span and moves the marker.
    type("100");
    command(RfSpectrumIds::kGoId, plat::BN_CLICKED);
    EXPECT_EQ(frequency(), (RfSpan{30, 100, 85000}));
    // The analyze window for markers 100 and 84,900.
    RfRanges::instance().centreWindow();
    EXPECT_EQ(RfRanges::get(RfRanges::instance().window), (RfSpan{30, 100, 1053}));
    RfRanges::instance().frequency.setValue(84900, 1);
    RfRanges::instance().centreWindow();
    EXPECT_EQ(RfRanges::get(RfRanges::instance().window), (RfSpan{83977, 84900, 85000}));

    // Marker 50 at width 1,280, then "-": 30..2,590.
    RfRanges::instance().frequency.setAll(30, 50, 1310, 1);
    command(RfSpectrumIds::kSweepZoomOutId, plat::BN_CLICKED);
    EXPECT_EQ(frequency(), (RfSpan{30, 50, 2590}));
    EXPECT_TRUE(screen->view().sweepZoomIn.isEnabled());

    // Keys: up zooms the focused graph, right moves its marker.
    screen->view().sweepGraph.setFocus();
    EXPECT_TRUE(screen->consumesKey(RfSpectrumView::kRightKey, 3));
    EXPECT_EQ(frequency().value, 110);
    EXPECT_TRUE(screen->consumesKey(RfSpectrumView::kZoomInKey, 1));
    EXPECT_EQ(frequency().width(), 1280);
    // The pointer in the overview strip's middle centres the span near 42,510 kHz.
    const plat::Rect client = screen->view().sweepGraph.clientRect();
    screen->view().sweepGraph.onLButtonDown({client.width() / 2, client.bottom - 5});
    screen->view().sweepGraph.onLButtonUp({client.width() / 2, client.bottom - 5});
    EXPECT_NEAR(frequency().value, 42510, 200);
    EXPECT_EQ(frequency().width(), 1280);
}

TEST_F(RfScreenTest, RunsAreSavedAndRecalledThroughTheJob) {
    openJob();
    selectPair(4, 5);
    // One sweep (the screen made single-pair runs continuous).
    EXPECT_EQ(ShellSettings::instance().continuousMode.get(), 1);
    ShellSettings::instance().continuousMode.set(0, 1);
    clickStart();
    ASSERT_TRUE(waitIdle());
    const Results::RfSpectrumRecord measured = record(Results::Live, 4, 5);
    ASSERT_EQ(measured.status, 1u);
    saveData("CB band");
    // One row for the one swept pair, 8,498 bytes.
    EXPECT_EQ(sqliteTool(root / "CF" / "rf.VRN",
                         "SELECT m.NAME, d.PRI, d.SEC, length(d.SPECTRUM) FROM T_RF_SPECTRUM_MANUAL m "
                         "JOIN T_RF_SPECTRUM_MANUAL_DATA d ON d.RIID=m.ROWID;"),
              "CB band|4|5|8498\n");

    screen->clearLive();
    EXPECT_EQ(record(Results::Live, 4, 5).status, 0u);
    recallData();
    const Results::RfSpectrumRecord recalled = record(Results::Live, 4, 5);
    EXPECT_EQ(recalled.spectrum, measured.spectrum);
    EXPECT_EQ(recalled.status, 1u);
    EXPECT_EQ(screen->records().hasData(0, 0), false);
}

TEST_F(RfScreenTest, AScreenEnteredWhileTheLineLosesFramesSaysSoAtItsFirstFrameGarbledThere) {
    sim::FaultSettings garbling;
    garbling.badSumRate = 0.2; // the analog board's frames, one in five with a wrong sum
    sim.setFaults(sim::Port::Com7, garbling);
    const BoardAnswering& analog = Device::instance().analogPbxLink().answering(AnalogPbxComm::kAnalogBoard);
    clickStart();
    ASSERT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == BoardNotice::kLosingNotice; }, 60000))
        << screen->statusText();
    // The screen left and entered again while the line goes on losing frames: the line's state does
    // not turn, the frames garbled on this showing are what say it.
    screen->hide();
    ASSERT_TRUE(waitIdle());
    screen->show();
    screen->reset();
    ASSERT_TRUE(guitest::pumpUntil([this] { return !screen->boardRequests().busy(); }, 60000))
        << "the screen's set-up did not end";
    ASSERT_TRUE(analog.losingFrames());
    clickStart();
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == BoardNotice::kLosingNotice; }, 60000))
        << screen->statusText();
    EXPECT_TRUE(analog.losingFrames());
    savePng("rf_spectrum_losing_frames.png");
    clickStart();
    ASSERT_TRUE(waitIdle());
    sim.setFaults(sim::Port::Com7, sim::FaultSettings{});
}

TEST_F(RfScreenTest, ARunEndedOnASetUpTheBoardRefusedSaysWhy) {
    // The receiver answers every set-up with the one it has: a new one is never confirmed.
    sim.analog().setHandler(RfSpectrumConfig::kSetCommand,
                            [this](std::uint8_t, sim::Board::Data) -> std::optional<sim::Reply> {
                                return sim::Reply{RfSpectrumConfig::kSetCommand,
                                                  sim.analog().state(RfSpectrumConfig::kSetCommand)};
                            });
    clickStart();
    ASSERT_TRUE(running());
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(guitest::pumpUntil(
        [&] { return screen->statusText() == BoardNotice::kSetUpNotConfirmedNotice; }, 10000))
        << "never just Idle: " << screen->statusText();
    savePng("rf_spectrum_setup_not_confirmed.png");
    // The board takes the set-up once more: told again, it confirms it, and the notice goes.
    sim.analog().setHandler(RfSpectrumConfig::kSetCommand, nullptr);
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == "Manual Test: Idle"; }, 20000))
        << screen->statusText();
    // The next run is the screen's own again.
    clickStart();
    EXPECT_TRUE(guitest::pumpUntil([&] { return screen->statusText() == "Manual Test: Running"; }, 20000))
        << screen->statusText();
    clickStart();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(screen->statusText(), "Manual Test: Idle");
}
