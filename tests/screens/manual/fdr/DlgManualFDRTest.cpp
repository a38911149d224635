/*
 * Tests of the manual FDR screen over the simulator: each test lays reflections on the simulated
 * line with lineWith, runs the pass with clickStart and waitIdle, then reads the stored FdrRecord
 * of a pair from the live or reference results. The fixture starts both views at minimum 0, cursor
 * 127 and maximum 255 on the Short range, so window widths and cursor indices here are counted
 * from there. Calibration needs the simulator's calibration load plugged in; after calibrate() it
 * is unplugged again, which later tests rely on to get a refusal.
 */
#include "tests/screens/manual/fdr/FdrScreenFixture.h"
#include "tests/screens/support/SqliteTool.h"

#include "passes/fdr/FdrStandardsCheck.h"
#include "passes/fdr/FdrView.h"
#include "platform/gui/ReportList.h"
#include "screens/jobdb/DlgRetrieveData.h"
#include "ui/DlgBase.h"
#include "ui/DlgMessageOK.h"

#include <cmath>
#include <cstdio>
#include <string>

using fdrscreen_test::FdrScreenTest;
using Results = jobdb::ManualResults;

namespace {

// Returns the index of the largest absolute sample in 2..255, so only the first half of the 512
// samples is searched; on a tie the earlier index stays, because the comparison is strict.
int peakOf(const std::array<double, 512>& trace) {
    int best = 2;
    for (int i = 2; i < 256; ++i)
        if (std::fabs(trace[static_cast<std::size_t>(i)]) > std::fabs(trace[static_cast<std::size_t>(best)])) best = i;
    return best;
}

using screentest::sqliteTool;

} // namespace

TEST_F(FdrScreenTest, CalibratesThenShowsAnOpenEndAtTheCursor) {
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "FDR");
    EXPECT_EQ(screen->hintText(), DlgManualFDR::kHintIdle);
    std::string why;
    ASSERT_TRUE(sim.command("calibration-load in", why)) << why; // the operator plugs the load in
    ShellSettings::instance().fdrCalibrationMode.set(1, 1);
    guitest::pumpFor(20);
    EXPECT_EQ(screen->hintText(), DlgManualFDR::kHintCalibration);
    clickStart();
    EXPECT_EQ(screen->hintText(), DlgManualFDR::kHintCalibrating);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(sim.command("calibration-load out", why)) << why;
    EXPECT_EQ(runner.unscripted(), 0) << "no message: the calibration was taken";
    EXPECT_EQ(screen->hintText(), DlgManualFDR::kHintIdle) << "the calibration mode ends with the run";
    // Status 0 on 4-5 shows the calibration run wrote no measurement record.
    EXPECT_EQ(record(Results::Live, 4, 5).status, 0u) << "nothing stored while calibrating";

    // Two reflections on different pairs, so the status check on 1-2 below proves the other pairs
    // were measured in the same run.
    lineWith("reflection pair=4-5 distance=100 kind=open\nreflection pair=1-2 distance=60 kind=short\n");
    ShellSettings::instance().pairsMode.set(0, 1);
    clickStart();
    ASSERT_TRUE(waitIdle());
    const Results::FdrRecord r = record(Results::Live, 4, 5);
    ASSERT_EQ(r.status, 1u);
    EXPECT_EQ(record(Results::Live, 1, 2).status, 1u) << "all pairs measured in one round";

    // The pair the board measured last is the current one; 4-5 is chosen again to be drawn in red.
    Device::instance().wirePairs.setPair(4, 5, 1);
    // The cursor on the echo reads its distance: 100 m within one position (1.23 m).
    const int peak = peakOf(r.shortTrace);
    // Putting the cursor on the echo's sample is what makes the cursor text read the echo's
    // distance.
    FdrViewSettings::instance().shortView.setValue(peak, 1);
    command(DlgManualFDR::kMetric, plat::BN_CLICKED);
    const std::string metres = screen->plot().cursorText();
    ASSERT_EQ(metres.substr(metres.size() - 2), " m");
    EXPECT_NEAR(std::stod(metres), 100.0, 1.3) << metres;
    command(DlgManualFDR::kEnglish, plat::BN_CLICKED);
    // The feet text must equal the view's own conversion of the same index on the Short range, so
    // a change in the formatting would show here.
    EXPECT_EQ(screen->plot().cursorText(), FdrView::format(FdrView::distanceFeet(peak, 67, 4)) + " ft");
    savePng("fdr_trace.png");

    // Zoomed twice round the echo, with more gain.
    command(DlgManualFDR::kZoomIn, plat::BN_CLICKED);
    command(DlgManualFDR::kZoomIn, plat::BN_CLICKED);
    // Each zoom-in halves the width, rounded down: 255, then 127, then 63.
    EXPECT_EQ(window().width(), 63);
    EXPECT_TRUE(window().cursor >= window().minimum && window().cursor <= window().maximum);
    EXPECT_TRUE(screen->plot().setGain(4));
    savePng("fdr_zoomed.png");
}

TEST_F(FdrScreenTest, ACalibrationWithoutTheLoadIsRefusedWithAMessage) {
    calibrate();
    lineWith("reflection pair=4-5 distance=100 kind=open\n");
    clickStart();
    ASSERT_TRUE(waitIdle());
    // The peak index of a run with a good calibration, compared after the refused calibration
    // below.
    const int good = peakOf(record(Results::Live, 4, 5).shortTrace);

    // "Calibrate FDR" answered Yes with the line still on the pairs.
    std::string told;
    // The refusal arrives as a DlgMessageOK; its text is kept so it can be compared with the
    // standards check's no-load text.
    runner.push([&told](plat::Dialog& d) {
        told = dynamic_cast<DlgMessageOK&>(d).text();
        return plat::IDOK;
    });
    // The calibration mode is switched on again, but the load was unplugged inside calibrate(), so
    // this run must be refused.
    ShellSettings::instance().fdrCalibrationMode.set(1, 1);
    guitest::pumpFor(20);
    clickStart();
    ASSERT_TRUE(waitIdle());
    // The message box can come after the run is idle, so the test pumps until the text has been
    // captured.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !told.empty(); }, 5000));
    EXPECT_EQ(told, FdrStandardsCheck::kNoLoadText);
    EXPECT_EQ(screen->hintText(), DlgManualFDR::kHintIdle);

    // The old calibration still measures the end where it was.
    clickStart();
    ASSERT_TRUE(waitIdle());
    // Within one position of the earlier peak, so the refused run did not replace the stored
    // calibration.
    EXPECT_NEAR(peakOf(record(Results::Live, 4, 5).shortTrace), good, 1);
}

TEST_F(FdrScreenTest, KeysKnobAndRangeSwitchMoveTheView) {
    EXPECT_FALSE(screen->zoomOutButton().isEnabled());
    EXPECT_TRUE(screen->zoomInButton().isEnabled());
    // Three zoom-ins take the width 255 to 127, 63 and 31; at 31 the zoom-in button turns off, but
    // the key is still reported as consumed.
    for (int width : {127, 63, 31}) {
        EXPECT_TRUE(screen->consumesKey(FdrView::kZoomInKey, 1));
        EXPECT_EQ(window().width(), width);
    }
    EXPECT_FALSE(screen->zoomInButton().isEnabled());
    EXPECT_TRUE(screen->consumesKey(FdrView::kZoomInKey, 1)) << "handled, though nothing changes";
    EXPECT_EQ(window().width(), 31);
    // Three zoom-outs bring back exactly the starting window with the cursor at 127.
    for (int i = 0; i < 3; ++i)
        screen->consumesKey(FdrView::kZoomOutKey, 1);
    EXPECT_EQ(window(), (FdrWindow{0, 127, 255}));

    FdrViewSettings::instance().shortView.setValue(100, 1);
    // The knob moves less than its step count: +3 moves the cursor from 100 to 102, and -3 moves
    // it back only to 101.
    EXPECT_TRUE(screen->onKnob(3));
    EXPECT_EQ(window().cursor, 102);
    EXPECT_TRUE(screen->onKnob(-3));
    EXPECT_EQ(window().cursor, 101);
    EXPECT_TRUE(screen->consumesKey(FdrView::kLeftKey, 1));
    EXPECT_EQ(window().cursor, 100);

    // Short (step 4) to Long (step 1): the cursor keeps its distance.
    command(DlgManualFDR::kLong, plat::BN_CLICKED);
    guitest::pumpFor(20);
    EXPECT_EQ(FdrViewSettings::instance().distanceRange.get(), 1);
    // Index 100 on Short becomes 25 on Long, so one Long position covers four Short positions of
    // distance.
    EXPECT_EQ(window().cursor, 25);
    auto* longRadio = dynamic_cast<plat::RadioButton*>(screen->item(DlgManualFDR::kLong));
    ASSERT_NE(longRadio, nullptr);
    EXPECT_TRUE(longRadio->getCheck());
    command(DlgManualFDR::kShort, plat::BN_CLICKED);
    EXPECT_EQ(window().cursor, 100);

    // Index 100 on the Long range.
    command(DlgManualFDR::kLong, plat::BN_CLICKED);
    // On Long, index 100 reads about 490.5 m, roughly 4.9 m a position, four times the 1.23 m of a
    // Short position seen in the first test.
    FdrViewSettings::instance().longView.setValue(100, 1);
    EXPECT_EQ(screen->plot().cursorText(), "1608.87 ft");
    command(DlgManualFDR::kMetric, plat::BN_CLICKED);
    EXPECT_EQ(screen->plot().cursorText(), "490.509 m");
    // Key 22 still starts and stops the run.
    EXPECT_TRUE(screen->consumesKey(DlgManual::kStartKey, 1));
    EXPECT_TRUE(running());
    EXPECT_TRUE(screen->consumesKey(DlgManual::kStartKey, 1));
    EXPECT_FALSE(running());
}

TEST_F(FdrScreenTest, DifferenceShowsLiveAboveAndReferenceBelow) {
    calibrate();
    lineWith("reflection pair=4-5 distance=100 kind=open\n");
    clickStart();
    ASSERT_TRUE(waitIdle());
    // The screen command with value 5 copies the live records to the reference set, so the 100 m
    // run becomes B.
    screen->sendMessage(plat::WM_APP_SCREEN_CMD, 0, 5); // live to reference
    lineWith("reflection pair=4-5 distance=60 kind=open\n");
    clickStart();
    ASSERT_TRUE(waitIdle());
    // The 100 m and 60 m echoes must fall on different samples, or the difference view below would
    // show nothing.
    EXPECT_NE(peakOf(record(Results::Live, 4, 5).shortTrace), peakOf(record(Results::Reference, 4, 5).shortTrace));
    // Compare mode 2 is the A-B difference, and the title reports it.
    ShellSettings::instance().compareMode.set(2, 1);
    guitest::pumpFor(30);
    EXPECT_EQ(screen->itemText(DlgBase::kTitleId), "FDR - A-B");
    EXPECT_TRUE(screen->plot().setGain(2));
    savePng("fdr_difference.png");
}

TEST_F(FdrScreenTest, RunsAreSavedAndRecalledThroughTheJob) {
    openJob();
    clickStart();
    ASSERT_TRUE(waitIdle());
    const Results::FdrRecord measured = record(Results::Live, 4, 5);
    ASSERT_EQ(measured.status, 1u);
    // The check expects 8,192 bytes, that is two traces of 512 doubles at 8 bytes each.
    saveData("Span 3");
    // One row for the one measured pair: both traces, 8,192 bytes of doubles.
    EXPECT_EQ(sqliteTool(root / "CF" / "fdr.VRN",
                         "SELECT m.NAME, d.PRI, d.SEC, length(d.FFTED_DATA) FROM T_FDR_MANUAL m "
                         "JOIN T_FDR_MANUAL_DATA d ON d.RIID=m.ROWID;"),
              "Span 3|4|5|8192\n");

    // Clearing the live records first means the values checked after recall can only have come
    // from the job file.
    screen->clearLive();
    EXPECT_EQ(record(Results::Live, 4, 5).status, 0u);
    recallData();
    const Results::FdrRecord recalled = record(Results::Live, 4, 5);
    EXPECT_EQ(recalled.shortTrace, measured.shortTrace);
    EXPECT_EQ(recalled.longTrace, measured.longTrace);
    EXPECT_EQ(recalled.status, 1u);
    EXPECT_EQ(recalled.twoTraces, 1u);
}
