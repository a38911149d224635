/*
 * Runs RfLevelPass (manual line and antenna runs) and SeqRfLevelPass (sequence stage runs) against
 * the simulated device through the DeviceSim fixture. Both passes share one fake screen, the
 * worker, and the device's rfLevelConfig and rfLevelHistory. Each test sets the simulator's line
 * or the screen's atomics, runs a pass to its end on the worker, then checks four things. These
 * are the stored cells or blocks, the rows the screen was told of, the finish count, and the
 * stream settings the host sent to the AUC board.
 */
#include "passes/rflevel/RfLevelPass.h"
#include "passes/rflevel/SeqRfLevelPass.h"

#include "core/startup/Device.h"
#include "jobdb/SequenceResults.h"

#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// Answers both passes' questions from atomics and records what it is told.
class FakeRfLevelScreen : public passtest::PairRoundsScreen<RfLevelPass::Screen, SeqRfLevelPass::Screen> {
public:
    // These are atomics because the passes read them on the worker thread while the test thread
    // writes them.
    std::atomic<int> currentStage{0};
    std::atomic<int> chosenBand{0};
    std::atomic<int> refusedCount{0};

    // Counted so a test can tell a refused set-up from a run that never asked.
    void setupRefused() override { ++refusedCount; }
    int stage() const override { return currentStage; }
    std::uint16_t selectedPair() const override { return pair; }
    int band() const override { return chosenBand; }
};

} // namespace

class RfLevelPassTest : public passtest::DeviceSim {
protected:
    FakeRfLevelScreen screen;
    jobdb::ManualResults results;
    jobdb::SequenceResults sequence;
    std::unique_ptr<RfLevelPass> pass;
    std::unique_ptr<SeqRfLevelPass> seqPass;

    void SetUp() override {
        DeviceSim::SetUp();
        // After a fatal failure in the base set-up there is no device to build the passes over.
        if (HasFatalFailure()) return;
        Device& d = *device;
        d.wirePairs.applyHardwareVersion('G');
        pass = std::make_unique<RfLevelPass>(
            screen, worker,
            RfLevelPass::Parts{d.rfLevelConfig, d.rfLevelHistory, d.wirePairs, d.wireMap, d.balancedPairs, results});
        seqPass = std::make_unique<SeqRfLevelPass>(
            screen, worker, SeqRfLevelPass::Parts{d.rfLevelConfig, d.rfLevelHistory, d.wireMap, sequence});
        // Started so streamed readings are recorded; the antenna test waits for the history's
        // count to rise.
        d.rfLevelHistory.start();
    }
    // Drops both passes, which were built over this fixture's screen and worker and the device's
    // parts.
    void releasePasses() override {
        pass.reset();
        seqPass.reset();
    }
    // Turns a wire pair into its natural pair index and copies that cell out of the live manual
    // results under the store's read. For example, (4, 5) reads the same cell that a stream on 4-5
    // fills.
    jobdb::ManualResults::RfLevelCell cell(int a, int b) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) {
            return p.rfLevel[static_cast<std::size_t>(natural)];
        });
    }
    void lineWith(const std::string& text) {
        std::string error;
        ASSERT_TRUE(sim.lineModel().parse(text, error)) << error;
    }
    // The stream settings (command 52) the host sent, in order, as their flag bytes.
    std::vector<std::uint8_t> settingsSent() {
        // Only frames going to the board count. The non-empty check keeps head[0] in range for
        // frames with no head bytes.
        std::vector<std::uint8_t> flags;
        for (const sim::FrameLogEntry& e : sim.frameLog().entries())
            if (e.board == "AUC" && e.code == 52 && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
                !e.head.empty())
                flags.push_back(e.head[0]);
        return flags;
    }
};

TEST_F(RfLevelPassTest, SinglePairReadsTheLineLevelThenGoesIdle) {
    lineWith("carrier freq=7000 level=-30 pair=4-5\n");
    runToEnd([this] { pass->runLine(); });
    const jobdb::ManualResults::RfLevelCell c = cell(4, 5);
    EXPECT_EQ(c.present, 1);
    // The strongest carrier on the pair sets the level: 180 - 80, drifting by 10 and a little noise.
    EXPECT_GE(c.level, 85);
    EXPECT_LE(c.level, 115);
    // The screen reports rows in the wire map's ordered numbering, so the natural index of 4-5 is
    // converted before comparing.
    int natural = 0, row = 0;
    WireMap::wiresToNaturalPair(4, 5, &natural);
    device->wireMap.naturalToOrderedPair(natural, &row);
    EXPECT_EQ(screen.rows(), std::vector<int>{row});
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::vector<std::uint8_t> sent = settingsSent();
    // A run sends at least three settings: an idle one before streaming, the stream, and the
    // closing idle one.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front(), RfLevelStep::kLineIdle);
    EXPECT_EQ(sent[1], RfLevelStep::kLineStream);
    EXPECT_EQ(sent.back(), RfLevelStep::kLineIdle) << "the closing setting";
}

TEST_F(RfLevelPassTest, AllPairsMeasuresTheAvailablePairsInOneRound) {
    // Four wires give 4·3/2 = 6 pairs, so the all-pairs round reports six rows. A return of 1
    // means the map took the mask.
    ASSERT_EQ(device->wireMap.setAvailableWires(0x1E, 0), 1); // wires 2-5: six pairs
    screen.choice = PairRounds::kAllPairs;
    runToEnd([this] { pass->runLine(); });
    EXPECT_EQ(screen.rows().size(), 6u);
    EXPECT_EQ(cell(4, 5).present, 1);
    EXPECT_EQ(cell(2, 3).present, 1);
    EXPECT_EQ(cell(1, 2).present, 0) << "wire 1 is not available";
    EXPECT_LE(cell(2, 3).level, 15) << "no carrier on 2-3: the idle level";
}

TEST_F(RfLevelPassTest, NoPairChosenEndsTheRunAtOnceWithItsReason) {
    screen.pair = 0;
    // A short 10 s limit, since a run with no pair should refuse without measuring anything.
    runToEnd([this] { pass->runLine(); }, 10000);
    EXPECT_EQ(screen.refusedCount.load(), 1);
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_TRUE(screen.rows().empty());
}

TEST_F(RfLevelPassTest, AntennaSampleStreamsTheAntennaInput) {
    runToEnd([this] { pass->runAntenna(); });
    const std::vector<std::uint8_t> sent = settingsSent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.front(), RfLevelStep::kAntennaIdle);
    EXPECT_EQ(sent[1], RfLevelStep::kAntennaStream);
    EXPECT_EQ(sent.back(), RfLevelStep::kAntennaIdle);
    EXPECT_TRUE(eventually([this] { return device->rfLevelHistory.count() > 0; }, 3000))
        << "the history recorded the antenna's stream";
}

TEST_F(RfLevelPassTest, SequencePassFillsTheStageBlockForEveryPair) {
    lineWith("carrier freq=7000 level=-30 pair=4-5\ncarrier freq=27125 level=-40 pair=1-2\n");
    // The stage the sequence pass asks the screen for decides which block it fills.
    screen.currentStage = 3;
    runToEnd([this] { seqPass->runLevel(); });
    // All eight wires are available here, so the round covers all 8·7/2 = 28 pairs.
    EXPECT_EQ(screen.rows().size(), 28u);
    const jobdb::RfLevelResultBlock* block = SeqRfLevelPass::levelBlock(sequence, 3);
    ASSERT_NE(block, nullptr);
    std::uint16_t level = 0;
    int natural = 0;
    WireMap::wiresToNaturalPair(4, 5, &natural);
    block->get(natural, &level);
    EXPECT_GE(level, 85);
    EXPECT_LE(level, 115);
    WireMap::wiresToNaturalPair(1, 2, &natural);
    block->get(natural, &level);
    // The carrier on 1-2 is 10 dB weaker than the one on 4-5, so its band of accepted levels sits
    // lower.
    EXPECT_GE(level, 65);
    EXPECT_LE(level, 95);
    WireMap::wiresToNaturalPair(7, 8, &natural);
    block->get(natural, &level);
    EXPECT_LE(level, 15);
    // Stage 0's block was never touched, since a run writes only the block of the stage the screen
    // returned.
    EXPECT_EQ(SeqRfLevelPass::levelBlock(sequence, 0)->isEmpty(), true) << "only the run's stage";
}

TEST_F(RfLevelPassTest, SequenceAntennaStoresTheChosenBandOnly) {
    auto* block = SeqRfLevelPass::antennaBlock(sequence, 1);
    ASSERT_NE(block, nullptr);
    // The low band is pre-set to kNoLevel and the high band to 77. A run with chosenBand 0 must
    // then fill low and leave high as it found it.
    block->set(jobdb::ResultsLayout::kNoLevel, 77, 0);
    screen.currentStage = 1;
    screen.chosenBand = 0;
    runToEnd([this] { seqPass->runAntenna(); });
    EXPECT_EQ(settingsSent(), (std::vector<std::uint8_t>{160, 242, 160}));
    std::uint16_t low = 0, high = 0;
    block->get(&low, &high);
    // The strongest carrier at the antenna (the default line's -45 dBm): 150 - 80, drifting.
    EXPECT_GE(low, 55);
    EXPECT_LE(low, 85);
    EXPECT_EQ(high, 77) << "the other band is kept";
    // An antenna run stores one result, reported as row 0.
    EXPECT_EQ(screen.rows(), std::vector<int>{0});
}

TEST_F(RfLevelPassTest, AReceiverAlreadyStreamingThePairIsNotSetUpAgain) {
    ASSERT_EQ(device->rfLevelConfig.write(242, 4, 5, 83, 10, 3, 5, nullptr), 1);
    RfLevelStep step(device->rfLevelConfig, device->rfLevelHistory, worker);
    RfLevelStep::Outcome o;
    runToEnd([&] { o = step.measure(true, 4, 5); });
    EXPECT_EQ(o.result, RfLevelStep::Result::Reading);
    // Only one setting went out while measuring the pair the config already held.
    EXPECT_EQ(settingsSent().size(), 1u);
    // Another pair, or the line input, is set up.
    runToEnd([&] { o = step.measure(false, 4, 5); });
    EXPECT_EQ(settingsSent().back(), RfLevelStep::kLineStream);
}

TEST_F(RfLevelPassTest, AStopEndsTheRunAndStillSendsTheClosingSetting) {
    screen.choice = PairRounds::kAllPairs;
    // The run is started by hand instead of through runToEnd, so the test can stop it partway.
    body.run = [this] { pass->runLine(); };
    ASSERT_EQ(worker.start(&body, 0, 3000), 1);
    // Waiting for the first row ensures the stop lands after measuring has begun.
    ASSERT_TRUE(eventually([this] { return !screen.rows().empty(); }, 10000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(5000));
    // Fewer than the 28 pairs shows the stop cut the round short. The last setting sent is still
    // the closing idle one.
    EXPECT_LT(screen.rows().size(), 28u);
    EXPECT_EQ(settingsSent().back(), RfLevelStep::kLineIdle);
    EXPECT_EQ(screen.finishedCount.load(), 1);
}
