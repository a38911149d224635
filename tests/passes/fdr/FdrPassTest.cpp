#include "tests/passes/fdr/FdrPassFixture.h"

#include "passes/common/TryPace.h"

#include "passes/fdr/FdrView.h"

#include "platform/base/DeviceFileSystem.h"

#include <cmath>
#include <string>

using fdrpass_test::FdrPassSim;
using Record = jobdb::ManualResults::FdrRecord;

namespace {

// The position of the strongest echo of a trace's first `positions` positions (the 256 a view shows),
// past the line's own start.
int peakOf(const std::array<double, 512>& trace, int positions = 256) {
    int best = 2;
    for (int i = 2; i < positions; ++i)
        if (std::fabs(trace[static_cast<std::size_t>(i)]) > std::fabs(trace[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

double strongest(const std::array<double, 512>& trace) {
    return std::fabs(trace[static_cast<std::size_t>(peakOf(trace))]);
}

// The trace position of a distance in metres for the simulator's velocity (0.67) and a sweep step.
double positionOf(double metres, int step) {
    return metres / FdrView::distance(1, 67, step, false);
}

std::size_t fileSize(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (!plat::DeviceFileSystem::current()->readFile(path, bytes)) return 0;
    return bytes.size();
}

} // namespace

class FdrPassTest : public FdrPassSim {
protected:
    void SetUp() override {
        FdrPassSim::SetUp();
        if (HasFatalFailure()) return;
        // Long enough for the set-up's echo to reach the host first, as from the board.
        sim.analogInstruments().setResultDelayMs(60);
    }
    void lineWith(const std::string& reflections) {
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(reflections, error)) << error;
    }
    Record measure(int a, int b) {
        screen.pair = static_cast<std::uint16_t>(a << 8 | b);
        screen.choice = FdrPass::kSinglePair;
        runToEnd();
        return record(a, b);
    }
};

TEST_F(FdrPassTest, CalibrationCommitsBlocksModelAndFileOnlyWhenComplete) {
    calibrate();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_EQ(framesTo("AUC", 70), 12u) << "the twelve calibration blocks, once each";
    EXPECT_EQ(fileSize("\\kzo\\FDRCALIB.DAT"), 12u * 1024u);
    for (int range = 0; range < 2; ++range)
        for (int standard = 1; standard <= 3; ++standard)
            EXPECT_TRUE(device->fdr.hasStandard(range, standard)) << range << " " << standard;
    // Nothing reached the pair records while calibrating.
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_EQ(record(1, 8).status, 0u);
    EXPECT_EQ(record(4, 5).status, 0u);
    EXPECT_EQ(FdrMode.get(), 0);
}

TEST_F(FdrPassTest, StoppedCalibrationLeavesThePreviousCalibration) {
    const std::vector<std::uint8_t> previous(12 * 1024, 0x5A);
    writeDevice("\\kzo\\FDRCALIB.DAT", previous);
    sim.analogInstruments().setCalibrationLoadInserted(true);
    screen.calibration = true;
    start();
    // Stopped after a few standards were measured.
    ASSERT_TRUE(eventually([&] { return sim.analogInstruments().sweepsStarted() >= 3; }, 30000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(30000));
    EXPECT_EQ(framesTo("AUC", 70), 0u) << "no board block was written";
    std::vector<std::uint8_t> now;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile("\\kzo\\FDRCALIB.DAT", now));
    EXPECT_EQ(now, previous);
    EXPECT_EQ(FdrMode.get(), 0);
}

TEST_F(FdrPassTest, EndsLieAtTheirDistancesWithTheirSign) {
    // Calibrated through the board's non-ideal bridge (standards without noise, as a factory's averaged
    // ones), measured with the cable's loss and the receiver's noise. At 2,000 m only the lowest
    // megahertz of the echo is left: a broad top, whose highest point that noise moves by a few
    // positions; it is held to one position without the noise.
    sim.analogInstruments().setFdrNoise(0.0);
    calibrate();
    struct {
        double metres;
        bool longRange;
        double noise;
        double positions;
    } ends[] = {{100, false, 0.005, 1}, {300, false, 0.005, 1}, {600, false, 0.005, 1}, {300, true, 0.005, 1},
                {1000, true, 0.005, 1}, {1300, true, 0.005, 1}, {2000, true, 0.005, 4}, {2000, true, 0.0, 1}};
    for (const auto& end : ends)
        for (const char* kind : {"open", "short"}) {
            SCOPED_TRACE(std::to_string(end.metres) + " m " + kind + (end.longRange ? " Long" : " Short") +
                         " noise " + std::to_string(end.noise));
            sim.analogInstruments().setFdrNoise(end.noise);
            lineWith("reflection pair=4-5 distance=" + std::to_string(end.metres) + " kind=" + kind + "\n");
            const Record r = measure(4, 5);
            ASSERT_EQ(r.status, 1u);
            ASSERT_EQ(r.twoTraces, 1u);
            const auto& trace = end.longRange ? r.longTrace : r.shortTrace;
            const int peak = peakOf(trace, 512);
            EXPECT_NEAR(peak, positionOf(end.metres, end.longRange ? 1 : 4), end.positions);
            EXPECT_EQ(trace[static_cast<std::size_t>(peak)] > 0, std::string(kind) == "open")
                << trace[static_cast<std::size_t>(peak)];
        }
}

TEST_F(FdrPassTest, CalibrationWithoutTheLoadIsRefusedAndTheOldOneKept) {
    calibrate();
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile("\\kzo\\FDRCALIB.DAT", good));
    const std::size_t blocksBefore = framesTo("AUC", 70);

    // The operator answers Yes to the calibration with the line still attached: an open at 200 m on 4-5.
    lineWith("reflection pair=4-5 distance=200 kind=open\n");
    calibrate(false);
    EXPECT_EQ(screen.refusedCount.load(), 1);
    EXPECT_EQ(screen.finishedCount.load(), 2);
    EXPECT_EQ(framesTo("AUC", 70), blocksBefore) << "no board block was written";
    std::vector<std::uint8_t> now;
    ASSERT_TRUE(plat::DeviceFileSystem::current()->readFile("\\kzo\\FDRCALIB.DAT", now));
    EXPECT_EQ(now, good);
    // The model still holds the good calibration: the open is where it is.
    const Record r = measure(4, 5);
    const int peak = peakOf(r.shortTrace);
    EXPECT_NEAR(peak, positionOf(200, 4), 1.0);
    EXPECT_GT(r.shortTrace[static_cast<std::size_t>(peak)], 0.0);
}

TEST_F(FdrPassTest, AFarEndNoLongerFoldsBackAsAPhantomEcho) {
    calibrate();
    lineWith("reflection pair=4-5 distance=45 kind=open\n");
    const double near = strongest(measure(4, 5).shortTrace);
    // An end at 1,300 m lies beyond the Short range; at full strength it would show at about 45 m.
    lineWith("reflection pair=4-5 distance=1300 kind=open\n");
    const Record far = measure(4, 5);
    EXPECT_LT(strongest(far.shortTrace), near / 50) << "phantom at position " << peakOf(far.shortTrace);
    // The Long trace (4.9 m a position, 512 positions) holds the end at 1,300 m; after 2.6 km of cable
    // its echo is broad and weak, and its peak lies within 2 % of the distance.
    EXPECT_NEAR(peakOf(far.longTrace, 512), positionOf(1300, 1), positionOf(26, 1));
}

TEST_F(FdrPassTest, APairWithoutASlotGoesToThePlotOnly) {
    EXPECT_EQ(FdrPass::slotOf(4, 5), FdrPass::slotOf(5, 4));
    EXPECT_EQ(FdrPass::slotOf(1, 11), -1) << "a wire against the shield lead";
    EXPECT_EQ(FdrPass::slotOf(3, 3), -1);
    const Record r = measure(1, 11);
    EXPECT_EQ(r.status, 0u);
    EXPECT_EQ(screen.pairlessCount.load(), 1);
    EXPECT_TRUE(screen.rows().empty());
    results.read(jobdb::ManualResults::Live, [](const jobdb::ManualResults::Parts& p) {
        for (const auto& record : p.fdr)
            EXPECT_EQ(record.status, 0u);
    });
}

TEST_F(FdrPassTest, AllPairsRoundMeasuresEveryPairOnceAndEnds) {
    calibrate();
    screen.choice = FdrPass::kAllPairs;
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 2);
    const std::vector<int> rows = screen.rows();
    ASSERT_EQ(rows.size(), 28u);
    for (int row = 0; row < 28; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], row) << "in the current pair order";
    EXPECT_EQ(record(7, 8).status, 1u);
    EXPECT_EQ(framesTo("AUC", 36), 5u) << "the fixture's set-up, and each run's park and put-back";
}

TEST_F(FdrPassTest, ASweepWithoutAResultIsSentAgain) {
    calibrate();
    const std::size_t before = sim.analogInstruments().sweepsStarted();
    sim.analogInstruments().setResultDelayMs(60000);
    screen.pair = 0x0405;
    start();
    ASSERT_TRUE(eventually([&] { return sim.analogInstruments().sweepsStarted() > before; }, 10000));
    sim.analogInstruments().setResultDelayMs(60);
    ASSERT_TRUE(worker.waitDone(30000));
    EXPECT_EQ(pass->resentSweeps(), 1u);
    EXPECT_EQ(sim.analogInstruments().sweepsStarted(), before + 3) << "Short twice, then Long";
    EXPECT_EQ(record(4, 5).status, 1u);
}

TEST_F(FdrPassTest, AContinuousRunOnASilentBoardAsksNoMoreOftenThanTheTryInterval) {
    calibrate();
    sim.analog().setSilent(true);
    screen.pair = 0x0405;
    screen.continuous = true;
    start();
    // Once the board is known silent, and fails each try at once.
    ASSERT_TRUE(eventually([&] { return !com7.answers(AnalogPbxComm::kAnalogBoard); }, 30000));
    sim.frameLog().clear();
    com7.forgetSends();
    ASSERT_TRUE(eventually([&] { return framesTo("AUC", AnalogFDRSweep::kSet) >= 8; }, 60000));
    // Taken before the stop: the run's closing set-ups follow a cancelled request at once. As the host
    // sent them: a simulator starved for a while reads frames sent far apart at once.
    const double shortest = com7.shortestSendGap(AnalogFDRSweep::kSet);
    worker.stop(5000);
    sim.analog().setSilent(false);
    EXPECT_GE(shortest, TryPace::kTryMs / 2.0)
        << "a silent board fails each try at once: without the pace, 20 a second";
}
