/*
 * Runs SeqFdrPass on the FdrSim fixture's simulated device and checks what it writes into
 * jobdb::SequenceResults: one block per stage, with a flag and a record of two 512-value traces
 * per pair slot. The fake screen reports the stage the operator chose and counts
 * calibrationMissing calls; stageOf maps that stage to the block that is written, and blockOf
 * finds that block. The tests cover a full run, a stop, a resent sweep and a board that never
 * answers. They also check SeqFdrSource reading the flags back into an FdrPlotModel.
 */
#include "passes/fdr/SeqFdrPass.h"

#include "passes/fdr/FdrPass.h"
#include "passes/fdr/FdrView.h"
#include "passes/fdr/SeqFdrSource.h"

#include "core/boards/analog/AnalogSettings.h"
#include "core/startup/Device.h"
#include "jobdb/SequenceResults.h"

#include "tests/passes/fdr/FdrPassFixture.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The fields are atomic because the test sets and reads them while a run may be going on the
// worker; the stage starts at 2.
class FakeSeqFdrScreen : public passtest::RecordingScreen<SeqFdrPass::Screen> {
public:
    std::atomic<int> currentStage{2};
    std::atomic<int> missingCount{0};

    int stage() const override { return currentStage; }
    void calibrationMissing() override { ++missingCount; }
};

// The position of the strongest echo of a trace's first 256 positions, past the line's own start.
int echoPositionOf(const double* trace) {
    // Starts at position 2 and moves to a later position only on a strictly larger magnitude, so
    // ties keep the earlier position.
    int best = 2;
    for (int i = 2; i < 256; ++i)
        if (std::fabs(trace[i]) > std::fabs(trace[best])) best = i;
    return best;
}

// A record of two traces whose values tell them apart.
jobdb::FdrResultBlock::Record markedRecord(double value) {
    // Every whole double slot of the record holds value, so both trace halves read back as it; any
    // bytes past the last whole slot stay zero.
    jobdb::FdrResultBlock::Record r{};
    for (std::size_t i = 0; i + sizeof(double) <= r.size(); i += sizeof(double))
        std::memcpy(r.data() + i, &value, sizeof value);
    return r;
}

} // namespace

class SeqFdrPassTest : public fdrpass_test::FdrSim {
protected:
    FakeSeqFdrScreen screen;
    jobdb::SequenceResults results;
    std::unique_ptr<SeqFdrPass> pass;

    void SetUp() override {
        // Set before FdrSim::SetUp runs; the 60 ms result delay is set only once the base fixture
        // is up.
        runLimitMs = 240000;
        FdrSim::SetUp();
        if (HasFatalFailure()) return;
        sim.analogInstruments().setResultDelayMs(60);
        pass = std::make_unique<SeqFdrPass>(screen, worker,
                                            SeqFdrPass::Parts{device->fdr, device->fdrSweep, device->wireMap,
                                                              device->modeSelect, device->fdrCalibration,
                                                              results});
    }
    void releasePasses() override { pass.reset(); }
    void runPass() override { pass->run(); }
    // Reads only the flag of pair a-b in the given stage's block and passes a null record pointer.
    std::uint8_t flagOf(int stage, int a, int b) const {
        std::uint8_t flag = 0;
        SeqFdrPass::blockOf(results, stage)->get(FdrPass::slotOf(a, b), &flag, nullptr);
        return flag;
    }
    // Only wires 1, 2 and 3: the pairs 1-2, 1-3 and 2-3.
    void threeWires() { device->wireMap.setAvailableWires(0x07, 0); }
};

TEST_F(SeqFdrPassTest, StageTheRunWrites) {
    // Stages 0 and 1 both write stage 4's block and have no block of their own, while stages 2, 3
    // and 4 each write their own.
    EXPECT_EQ(SeqFdrPass::stageOf(0), 4);
    EXPECT_EQ(SeqFdrPass::stageOf(1), 4);
    EXPECT_EQ(SeqFdrPass::stageOf(2), 2);
    EXPECT_EQ(SeqFdrPass::stageOf(3), 3);
    EXPECT_EQ(SeqFdrPass::stageOf(4), 4);
    EXPECT_EQ(SeqFdrPass::blockOf(results, 0), nullptr);
    EXPECT_EQ(SeqFdrPass::blockOf(results, 1), nullptr);
}

TEST_F(SeqFdrPassTest, AllPairsGoIntoTheOpenCircuitStageWithBothTraces) {
    screen.currentStage = 3;
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::vector<int> rows = screen.rows();
    // All 28 pairs of eight wires are measured and shown in slot order.
    ASSERT_EQ(rows.size(), 28u);
    for (int row = 0; row < 28; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], row) << "in the current pair order";
    for (int pair = 0; pair < 28; ++pair) {
        std::uint8_t flag = 0;
        SeqFdrPass::blockOf(results, 3)->get(pair, &flag, nullptr);
        EXPECT_EQ(flag, SeqFdrPass::kBothTraces) << pair;
    }
    EXPECT_EQ(SeqFdrPass::blockOf(results, 2)->isEmpty(), 1);
    EXPECT_EQ(SeqFdrPass::blockOf(results, 4)->isEmpty(), 1);
    // The last pair's stored traces are the FDR model's.
    jobdb::FdrResultBlock::Record stored{};
    // The record holds the short trace in its first 4096 bytes (512 doubles) and the long trace in
    // the next 4096.
    SeqFdrPass::blockOf(results, 3)->get(FdrPass::slotOf(7, 8), nullptr, &stored);
    std::size_t count = 0;
    const double* shortTrace = device->fdr.get80KTrace(count);
    ASSERT_EQ(count, 512u);
    EXPECT_EQ(std::memcmp(stored.data(), shortTrace, 4096), 0);
    const double* longTrace = device->fdr.get20KTrace(count);
    EXPECT_EQ(std::memcmp(stored.data() + 4096, longTrace, 4096), 0);
    EXPECT_EQ(FdrMode.get(), 0);
    EXPECT_EQ(framesTo("AUC", 36), 3u) << "the fixture's set-up, the park and the put-back";
}

TEST_F(SeqFdrPassTest, EachStageWritesItsBlockAndOnHookClearsEndOfLineFirst) {
    struct Case {
        int current, written;
        bool oldTracesKept;
    } cases[] = {{2, 2, true}, {4, 4, true}, {0, 4, false}, {1, 4, false}};
    threeWires();
    // Stages 2 and 4 keep an old record on 7-8, a pair the three wires never reach. Stages 0 and 1
    // write stage 4 but clear it first, so the same record is gone. Flag 3 marks both traces
    // present.
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.current));
        results.clear(0);
        screen.currentStage = c.current;
        // An old trace on a pair the run does not reach (7-8).
        const auto old = markedRecord(0.25);
        SeqFdrPass::blockOf(results, c.written)
            ->set(FdrPass::slotOf(7, 8), 3, old.data(), old.data() + 4096, 0);
        runToEnd();
        EXPECT_EQ(flagOf(c.written, 1, 2), 3);
        EXPECT_EQ(flagOf(c.written, 2, 3), 3);
        EXPECT_EQ(flagOf(c.written, 4, 5), jobdb::ResultsLayout::kNoRecord) << "wire 4 is missing";
        EXPECT_EQ(flagOf(c.written, 7, 8), c.oldTracesKept ? 3 : jobdb::ResultsLayout::kNoRecord);
        for (int other : {2, 3, 4}) {
            if (other != c.written) {
                EXPECT_EQ(SeqFdrPass::blockOf(results, other)->isEmpty(), 1) << other;
            }
        }
    }
}

TEST_F(SeqFdrPassTest, AStopKeepsThePairsMeasuredAndPutsTheModeBack) {
    screen.currentStage = 2;
    start();
    // The stop comes once at least two pairs are stored. The pairs measured by then keep their
    // flags, fewer than all 28 are stored, and the run still finishes exactly once.
    ASSERT_TRUE(eventually([&] { return screen.rows().size() >= 2; }, 60000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(30000));
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::size_t stored = screen.rows().size();
    EXPECT_GE(stored, 2u);
    EXPECT_LT(stored, 28u);
    EXPECT_EQ(flagOf(2, 1, 2), 3);
    EXPECT_EQ(FdrMode.get(), 0) << "the Long sweep's mode is put back";
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x02);
    EXPECT_EQ(level, 7);
}

TEST_F(SeqFdrPassTest, ASweepWithoutAResultIsSentAgain) {
    threeWires();
    // A 60 s result delay keeps the first sweep unanswered long enough for the pass to send it
    // again. The delay then goes back to 60 ms so the run can end with all three pairs.
    sim.analogInstruments().setResultDelayMs(60000);
    start();
    ASSERT_TRUE(eventually([&] { return sim.analogInstruments().sweepsStarted() >= 1; }, 10000));
    // Well past the 20 polls of 200 ms: the first sweep is sent again.
    ASSERT_TRUE(eventually([&] { return pass->resentSweeps() >= 1; }, 30000));
    sim.analogInstruments().setResultDelayMs(60);
    ASSERT_TRUE(worker.waitDone(60000));
    EXPECT_EQ(screen.rows().size(), 3u);
    EXPECT_EQ(flagOf(2, 1, 2), 3);
}

TEST_F(SeqFdrPassTest, APairWhoseSweepNeverAnswersIsGivenUpAsNoDataAndThePassGoesOn) {
    threeWires();
    // The calibration is read while the board still answers, so the silence is met at the sweeps
    // rather than at the calibration.
    ASSERT_TRUE(device->fdrCalibration.ensureInModel(FdrPass::kBlockTries, nullptr))
        << "the board's calibration";
    const auto old = markedRecord(0.5);
    SeqFdrPass::blockOf(results, 2)->set(FdrPass::slotOf(1, 3), 3, old.data(), old.data() + 4096, 0);
    sim.analog().setSilent(true);
    start();
    ASSERT_TRUE(worker.waitDone(30000)) << "a silent board held the pass";
    sim.analog().setSilent(false);
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_EQ(screen.rows().size(), 3u) << "every pair is told, given up or not";
    // Each pair ends as kNoData, 1-3 included, so the old record put on 1-3 before the run is
    // replaced rather than kept.
    for (const auto& [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
        EXPECT_EQ(flagOf(2, a, b), SeqFdrPass::kNoData) << a << "-" << b << ": no old traces pass for new ones";
}

// An analog board silent since start-up gave no FDR calibration, and without one every trace is flat: a
// run then measures nothing and says why, and once the board answers the next run reads the calibration
// and measures the end where it is.
TEST_F(SeqFdrPassTest, ABoardSilentFromTheStartGivesItsCalibrationOnceItAnswersAndNoFlatTraceBefore) {
    threeWires();
    std::string error;
    // An open end 100 m down pair 1-2, which the second run must find.
    ASSERT_TRUE(sim.lineModel().parse("reflection pair=1-2 distance=100 kind=open\n", error)) << error;
    ASSERT_FALSE(device->fdrCalibration.inModel()) << "nothing read since the links opened";
    const auto old = markedRecord(0.5);
    SeqFdrPass::blockOf(results, 2)->set(FdrPass::slotOf(2, 3), 3, old.data(), old.data() + 4096, 0);
    sim.analog().setSilent(true);
    runToEnd();
    // With the board silent from the start the calibration cannot be read: the screen is told
    // once, no pair is measured, and the old record on 2-3 stays.
    EXPECT_EQ(screen.missingCount.load(), 1);
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_TRUE(screen.rows().empty()) << "no pair measured";
    EXPECT_EQ(flagOf(2, 1, 2), jobdb::ResultsLayout::kNoRecord);
    EXPECT_EQ(flagOf(2, 2, 3), 3) << "the traces before stay untouched";

    sim.analog().setSilent(false);
    runToEnd();
    // Once the board answers, the calibration is read and calibrationMissing is not called again.
    EXPECT_EQ(screen.missingCount.load(), 1);
    EXPECT_TRUE(device->fdrCalibration.inModel());
    ASSERT_EQ(flagOf(2, 1, 2), SeqFdrPass::kBothTraces);
    jobdb::FdrResultBlock::Record stored{};
    SeqFdrPass::blockOf(results, 2)->get(FdrPass::slotOf(1, 2), nullptr, &stored);
    std::array<double, 512> shortTrace{};
    std::memcpy(shortTrace.data(), stored.data(), 4096);
    const int peak = echoPositionOf(shortTrace.data());
    // The peak's position times the metres per Short-range position must land within 1.3 m of 100,
    // and the echo must be positive.
    EXPECT_NEAR(peak * FdrView::distance(1, 67, SeqFdrPass::kShortStep, false), 100.0, 1.3) << peak;
    EXPECT_GT(shortTrace[static_cast<std::size_t>(peak)], 0.1) << "an open end, not a flat trace";
}

TEST_F(SeqFdrPassTest, TheSourceReadsTheFlagsAsTracesPresent) {
    jobdb::SequenceResults reference;
    const auto a = markedRecord(0.5), b = markedRecord(-0.5);
    // Flag 3 stores both traces, while flag 1 is given only the first pointer and a null second
    // one; pair 2 gets no record.
    SeqFdrPass::blockOf(results, 4)->set(0, 3, a.data(), a.data() + 4096, 0);
    SeqFdrPass::blockOf(results, 4)->set(1, 1, a.data(), nullptr, 0);
    SeqFdrPass::blockOf(reference, 2)->set(0, 3, b.data(), b.data() + 4096, 0);
    SeqFdrSource source(results, reference);
    FdrPlotModel model;
    source.refresh({0, false, 2}, model); // On Hook shows End of Line; B the reference's Disconnected
    // Flag 3 reads as status 1 with two traces, flag 1 as status 1 with one trace, and no record
    // as status 0. The long trace is the record's second half.
    EXPECT_EQ(model.live()[0].status, 1u);
    EXPECT_EQ(model.live()[0].twoTraces, 1u);
    EXPECT_EQ(model.live()[0].longTrace[511], 0.5);
    EXPECT_EQ(model.live()[1].status, 1u);
    EXPECT_EQ(model.live()[1].twoTraces, 0u);
    EXPECT_EQ(model.live()[2].status, 0u);
    EXPECT_EQ(model.reference()[0].shortTrace[0], -0.5);
    source.refresh({4, true, 3}, model); // B within the live sequence, in an empty stage
    EXPECT_EQ(model.reference()[0].status, 0u);
    source.refresh({4, true, 1}, model); // Off Hook keeps no traces: it reads End of Line, as a run writes
    EXPECT_EQ(model.reference()[0].status, 1u);
    source.refresh({4, true, 3}, model);
    EXPECT_TRUE(model.hasData(0, 0));
    EXPECT_FALSE(model.hasData(0, 1));
}
