// The running application's FDR screen against the simulator in this process: the real start-up loads
// the board's FDR calibration, the FDR screen is shown, a pair is selected and the front-panel Start key
// measures it; the cursor put on the trace's echo reads the end's distance, and the whole screen is
// saved as the operator sees it.

#include "tests/shell/AppOnSimulator.h"

#include "ui/ShellSettings.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/model/BoardScheduler.h"
#include "core/startup/Device.h"
#include "jobdb/ManualResults.h"
#include "passes/fdr/FdrView.h"
#include "passes/fdr/FdrViewSettings.h"
#include "screens/manual/fdr/DlgManualFDR.h"

#include "platform/base/Messages.h"
#include "platform/gui/Surface.h"

#include <array>
#include <cmath>
#include <string>

namespace {

class FdrOnSimulator : public AppOnSimulator {
protected:
    bool silentFromTheStart = false; // the analog board answers nothing until the test says so

    void onSimulatorStarted() override {
        if (silentFromTheStart) simulator.analog().setSilent(true);
        std::string error;
        ASSERT_TRUE(simulator.lineModel().parse("reflection pair=4-5 distance=100 kind=open\n"
                                                "reflection pair=1-2 distance=40 kind=short\n",
                                                error))
            << error;
    }
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        manualSettings();
        // The FDR view as the program starts: an earlier test of this process may have left the Long
        // range or a moved cursor in these shared values.
        FdrViewSettings& view = FdrViewSettings::instance();
        view.distanceRange.set(FdrViewSettings::kShort, 0);
        view.shortView.setAll(0, 127, 255, 0);
        view.longView.setAll(0, 127, 255, 0);
    }
    // Start-up to the main screen, one round a run, and the FDR screen shown.
    DlgManualFDR* showFdrScreen() {
        if (!startToMainScreen()) return nullptr;
        MainScreen& main = app.frame()->mainScreen();
        if (!silentFromTheStart) {
            EXPECT_NE(startup.getLog().find("Initializing FDR calibration... OK"), std::string::npos)
                << startup.getLog();
        }
        // One round: the shell's defaults repeat a test until it is stopped.
        ShellSettings::instance().continuousMode.set(0, 1);
        auto* fdr = dynamic_cast<DlgManualFDR*>(&main.screen(ScreenCatalogue::ManualFdr));
        if (fdr == nullptr || main.switchScreen(fdr) != 1) return nullptr;
        EXPECT_EQ(main.currentScreen()->getName(), "Manual_FDR");
        return fdr;
    }
    // The pair measured with the front-panel Start key; its record (none when the pair was not taken:
    // Start would ask "No pair selected.  Continue?" and wait for an answer nobody gives).
    static jobdb::ManualResults::FdrRecord measure(int a, int b) {
        if (!selectPair(a, b)) {
            ADD_FAILURE() << "the pair " << a << "-" << b << " was not selected";
            return {};
        }
        plat::postMessage(plat::mainWindow(), plat::WM_APP_KEY, 22, 1);
        EXPECT_TRUE(
            guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() != 0; }, 5000));
        EXPECT_TRUE(
            guitest::pumpUntil([] { return ShellSettings::instance().testRunning.get() == 0; }, 60000));
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return jobdb::ManualResults::global().read(
            jobdb::ManualResults::Live,
            [&](const jobdb::ManualResults::Parts& p) { return p.fdr[static_cast<std::size_t>(natural)]; });
    }
    // The strongest echo of a trace past the line's own start.
    static int peakOf(const std::array<double, 512>& trace, int positions) {
        int peak = 2;
        for (int i = 2; i < positions; ++i)
            if (std::fabs(trace[static_cast<std::size_t>(i)]) >
                std::fabs(trace[static_cast<std::size_t>(peak)]))
                peak = i;
        return peak;
    }
};

} // namespace

TEST_F(FdrOnSimulator, TheStartKeyMeasuresAnOpenEndAt100Metres) {
    DlgManualFDR* fdr = showFdrScreen();
    ASSERT_NE(fdr, nullptr) << startup.getLog();
    const auto record = measure(4, 5);
    ASSERT_EQ(record.status, 1u);
    const int peak = peakOf(record.shortTrace, 256);
    // The cursor on the echo: its read-out says 100 m within one position (1.23 m).
    FdrViewSettings::instance().shortView.setValue(peak, 1);
    fdr->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManualFDR::kMetric, plat::BN_CLICKED), 0);
    const std::string readOut = fdr->plot().cursorText();
    EXPECT_NEAR(std::stod(readOut), 100.0, 1.3) << readOut;
    guitest::pumpFor(100);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("application_fdr.png")));
}

TEST_F(FdrOnSimulator, FarEndsOnTheLongRangeReadTheirDistanceAndSign) {
    std::string error;
    ASSERT_TRUE(simulator.lineModel().parse("reflection pair=4-5 distance=900 kind=short\n"
                                            "reflection pair=1-2 distance=1200 kind=open\n"
                                            "reflection pair=3-6 distance=1500 kind=open\n",
                                            error))
        << error;
    DlgManualFDR* fdr = showFdrScreen();
    ASSERT_NE(fdr, nullptr) << startup.getLog();
    fdr->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManualFDR::kMetric, plat::BN_CLICKED), 0);
    fdr->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManualFDR::kLong, plat::BN_CLICKED), 0);
    ASSERT_EQ(FdrViewSettings::instance().distanceRange.get(), FdrViewSettings::kLong);
    const double metresPerPosition = FdrView::distance(1, 67, 1, false); // 4.905 m

    const struct {
        int a, b;
        double metres;
        bool open;
        const char* png; // the window shows positions up to 255 (1,250 m)
    } ends[] = {{4, 5, 900, false, "application_fdr_long_short_900m.png"},
                {1, 2, 1200, true, "application_fdr_long_open_1200m.png"},
                {3, 6, 1500, true, nullptr}};
    for (const auto& end : ends) {
        SCOPED_TRACE(std::to_string(end.metres) + " m");
        const auto record = measure(end.a, end.b);
        ASSERT_EQ(record.status, 1u);
        const int peak = peakOf(record.longTrace, 512);
        EXPECT_NEAR(peak * metresPerPosition, end.metres, metresPerPosition);
        EXPECT_EQ(record.longTrace[static_cast<std::size_t>(peak)] > 0, end.open);
        if (end.png == nullptr) continue;
        // The cursor on the echo, as the operator turns it there: the read-out within one position.
        FdrViewSettings::instance().longView.setAll(0, peak, 255, 1);
        const std::string readOut = fdr->plot().cursorText();
        EXPECT_NEAR(std::stod(readOut), end.metres, metresPerPosition) << readOut;
        // A far echo is weak: the operator zooms in round it and raises the gain to see it.
        fdr->sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgManualFDR::kZoomIn, plat::BN_CLICKED), 0);
        fdr->plot().setGain(12);
        fdr->plot().invalidate(true);
        guitest::pumpFor(100);
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath(end.png)));
        fdr->plot().setGain(1);
    }
}

// The analog board falls silent and the operator picks a pair: the screen's loop keeps turning while
// the pick's tries go to the board (a tick comes between its first frame and its last), and once the
// board answers again the next pick is taken and measured.
TEST_F(FdrOnSimulator, APickOnASilentBoardLeavesTheScreenTurningWhileItIsTried) {
    DlgManualFDR* fdr = showFdrScreen();
    ASSERT_NE(fdr, nullptr) << startup.getLog();
    ASSERT_TRUE(selectPair(4, 5));
    sim::Board& analog = simulator.analog();
    analog.setSilent(true);
    EXPECT_TRUE(
        guitest::loopTurnedWhileTried([&] { return analog.framesReceived(WirePairSelection::kSet); },
                                      [&] { return BoardScheduler::instance().busy(&fdr->boardRequests()); },
                                      [] {
                                          plat::postMessage(plat::mainWindow(), plat::WM_APP_PAIR, 0,
                                                            static_cast<plat::LParam>((1 << 8) | 2));
                                      }))
        << "the loop stood still while the board was tried";
    analog.setSilent(false);
    const auto record = measure(1, 2);
    EXPECT_EQ(record.status, 1u);
}

namespace {
// The analog board silent from the first byte: the start-up reads no factory calibration from it.
class FdrOnLateBoard : public FdrOnSimulator {
protected:
    FdrOnLateBoard() { silentFromTheStart = true; }
};
} // namespace

TEST_F(FdrOnLateBoard, ABoardThatAnswersOnlyAfterTheStartUpMeasuresTheOpenEndAsOneThatAnsweredFromTheStart) {
    // Without the board's factory calibration every trace would be flat: the run reads it first.
    DlgManualFDR* fdr = showFdrScreen();
    ASSERT_NE(fdr, nullptr) << startup.getLog();
    simulator.analog().setSilent(false);
    const auto record = measure(4, 5);
    ASSERT_EQ(record.status, 1u);
    const int peak = peakOf(record.shortTrace, 256);
    EXPECT_NEAR(peak * FdrView::distance(1, 67, 4, false), 100.0, 1.3) << peak;
    EXPECT_GT(record.shortTrace[static_cast<std::size_t>(peak)], 0.1) << "an open end, not a flat trace";
    guitest::pumpFor(100);
    EXPECT_TRUE(plat::Surface::savePng(guitest::outPath("application_fdr_late_board.png")));
}

// The operator picks a pair as the screen comes up and the board comes back slow: the screen's set-up
// sends its load sweep on the pair it found, and the pick must not be lost between the two.
TEST_F(FdrOnLateBoard, APairPickedWhileTheScreenSetsUpItsBoardsIsTheOneMeasured) {
    DlgManualFDR* fdr = showFdrScreen();
    ASSERT_NE(fdr, nullptr) << startup.getLog();
    sim::FaultSettings slow;
    slow.delayMs = 500; // every echo comes after the set-up's requests and the pick have all gone out
    simulator.setFaults(sim::Port::Com7, slow);
    simulator.analog().setSilent(false);
    ASSERT_TRUE(selectPair(4, 5));
    simulator.setFaults(sim::Port::Com7, {});
    const auto record = measure(4, 5);
    ASSERT_EQ(record.status, 1u);
    const int peak = peakOf(record.shortTrace, 256);
    EXPECT_NEAR(peak * FdrView::distance(1, 67, 4, false), 100.0, 1.3) << peak;
}
