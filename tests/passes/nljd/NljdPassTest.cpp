/*
 * Runs NljdPass, which reads the second and third harmonic levels of one selected pair into
 * jobdb::ManualResults. It also runs SeqNljdPass, which reads each available pair into a block of
 * jobdb::SequenceResults; both run on the simulated device. The fake screen supplies the harmonic
 * choice, the transmit power and the pair, and expected readings come from the simulator's
 * JunctionModel over the same line model, within 2 counts. setupsSent collects the set-up flags
 * sent to the AUC board, and NljdCells is checked for the levels its views show.
 */
#include "passes/nljd/NljdPass.h"
#include "passes/common/TryPace.h"
#include "passes/nljd/NljdCells.h"
#include "passes/nljd/SeqNljdPass.h"

#include "core/startup/Device.h"
#include "jobdb/SequenceResults.h"
#include "sim/JunctionModel.h"

#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace {

class FakeNljdScreen : public passtest::PairRoundsScreen<NljdPass::Screen, SeqNljdPass::Screen> {
public:
    // The fields are atomic because the test changes them between or during runs while the pass
    // reads them through the overrides.
    std::atomic<std::uint8_t> harmonicChoice{NljdPass::kBoth};
    std::atomic<std::uint8_t> transmitPower{200};

    std::uint8_t harmonics() const override { return harmonicChoice; }
    std::uint8_t power() const override { return transmitPower; }
    bool isPairModeReady() const override { return true; }
    std::uint16_t selectedPair() const override { return pair; }
};

// The index of pair a-b in natural order, which is how the result cells and block slots are
// indexed.
int naturalOf(int a, int b) {
    int natural = 0;
    WireMap::wiresToNaturalPair(a, b, &natural);
    return natural;
}

} // namespace

class NljdPassTest : public passtest::DeviceSim {
protected:
    FakeNljdScreen screen;
    jobdb::ManualResults results;
    jobdb::SequenceResults sequence;
    std::unique_ptr<NljdPass> pass;
    std::unique_ptr<SeqNljdPass> seqPass;

    void SetUp() override {
        DeviceSim::SetUp();
        if (HasFatalFailure()) return;
        Device& d = *device;
        d.wirePairs.applyHardwareVersion('G');
        pass = std::make_unique<NljdPass>(
            screen, worker,
            NljdPass::Parts{d.nljdConfig, d.nljdResult, d.wirePairs, d.wireMap, d.balancedPairs, results});
        seqPass = std::make_unique<SeqNljdPass>(
            screen, worker, SeqNljdPass::Parts{d.nljdConfig, d.nljdResult, d.wireMap, sequence});
    }
    void releasePasses() override {
        pass.reset();
        seqPass.reset();
    }
    jobdb::ManualResults::NljdCell cell(int a, int b) const {
        return results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) {
            return p.nljd[static_cast<std::size_t>(naturalOf(a, b))];
        });
    }
    // The first head byte of each command-32 frame sent to the AUC board, in the order sent.
    std::vector<std::uint8_t> setupsSent() {
        std::vector<std::uint8_t> flags;
        for (const sim::FrameLogEntry& e : sim.frameLog().entries())
            if (e.board == "AUC" && e.code == 32 && e.direction == sim::FrameLogEntry::Direction::ToBoard &&
                !e.head.empty())
                flags.push_back(e.head[0]);
        return flags;
    }
    // The reading the junction model gives for harmonic n of pair a-b at the given power, built
    // from the current line model.
    unsigned expected(int a, int b, int n, int power) {
        return sim::JunctionModel::readingOf(
            sim::JunctionModel(sim.lineModel()).harmonicDbm(a, b, n, static_cast<std::uint8_t>(power)));
    }
};

TEST_F(NljdPassTest, SinglePairReadsBothHarmonicsOfTheJunction) {
    runToEnd([this] { pass->run(); });
    const jobdb::ManualResults::NljdCell c = cell(4, 5); // the default line's telephone junction
    ASSERT_EQ(c.second.status, 1);
    ASSERT_EQ(c.third.status, 1);
    EXPECT_NEAR(c.second.value, expected(4, 5, 2, 200), 2);
    EXPECT_NEAR(c.third.value, expected(4, 5, 3, 200), 2);
    // value is the last reading and peak is the highest kept in the cell, so after a single run
    // the two agree.
    EXPECT_EQ(c.second.peak, c.second.value);
    EXPECT_EQ(setupsSent(), (std::vector<std::uint8_t>{128, 214, 128}));
    EXPECT_GE(framesTo("AUC", 35), 1u) << "the readings were asked for";
    EXPECT_EQ(screen.finishedCount.load(), 1);

    // A lower power: the last level falls, the highest stays.
    screen.transmitPower = 100;
    runToEnd([this] { pass->run(); });
    const jobdb::ManualResults::NljdCell lower = cell(4, 5);
    // At power 100 the last reading falls, but the peak stays at the first run's value, so the
    // peak carries over from run to run in the live cell.
    EXPECT_LT(lower.second.value, c.second.value);
    EXPECT_EQ(lower.second.peak, c.second.value);
}

TEST_F(NljdPassTest, ThirdHarmonicAloneSends212AndWaitsForTheThird) {
    screen.harmonicChoice = NljdPass::kThird;
    runToEnd([this] { pass->run(); });
    // Only the third harmonic is read: the middle set-up flag differs from the first test's, and
    // the second harmonic's cell stays at status 0.
    EXPECT_EQ(setupsSent(), (std::vector<std::uint8_t>{128, 212, 128}));
    EXPECT_EQ(cell(4, 5).third.status, 1);
    EXPECT_EQ(cell(4, 5).second.status, 0);
}

TEST_F(NljdPassTest, SequencePassWritesTheOpenCircuitStageForEveryPair) {
    ASSERT_EQ(device->wireMap.setAvailableWires(0x3C, 0), 1); // wires 3-6: six pairs
    runToEnd([this] { seqPass->run(); });
    EXPECT_EQ(screen.rows().size(), 6u);
    const jobdb::NljdResultBlock* block = SeqNljdPass::block(sequence);
    std::uint8_t power = 0;
    std::uint16_t second = 0, third = 0;
    block->get(naturalOf(4, 5), &power, &second, &third);
    EXPECT_EQ(power, 200);
    EXPECT_NEAR(second, expected(4, 5, 2, 200), 2);
    EXPECT_NEAR(third, expected(4, 5, 3, 200), 2);
    block->get(naturalOf(3, 6), &power, &second, &third);
    EXPECT_LE(second, 10) << "no junction: the noise floor";
    block->get(naturalOf(1, 2), &power, &second, &third);
    EXPECT_EQ(second, jobdb::ResultsLayout::kNoLevel) << "wire 1 is not available";
    // Sequence cells: A - B with B missing shows A; B - A shows 0.
    EXPECT_NEAR(*NljdCells::sequence(sequence, jobdb::SequenceResults{}, false, {2, 0}, naturalOf(4, 5), 0),
                expected(4, 5, 2, 200), 2);
}

TEST_F(NljdPassTest, APairThatNeverAnswersIsMarkedAndThePassGoesOn) {
    ASSERT_EQ(device->wireMap.setAvailableWires(0x18, 0), 1); // wires 4 and 5: the one pair
    screen.transmitPower = 0;                                 // nothing transmitted: the board has no reading
    runToEnd([this] { seqPass->run(); }, 30000);
    std::uint8_t power = 1;
    std::uint16_t second = 0, third = 0;
    SeqNljdPass::block(sequence)->get(naturalOf(4, 5), &power, &second, &third);
    // A power of 0 gives the board no reading, so the pair is given up with power 0 and kNoLevel,
    // after at least kReadingPolls requests for readings.
    EXPECT_EQ(power, 0);
    EXPECT_EQ(second, jobdb::ResultsLayout::kNoLevel);
    EXPECT_EQ(screen.rows().size(), 1u);
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_GE(framesTo("AUC", 35), NljdStep::kReadingPolls);
}

TEST(NljdCells, ManualLastAndHighestInTheCompareViews) {
    jobdb::ManualResults results;
    results.write(jobdb::ManualResults::Live, [](jobdb::ManualResults::Parts& p) {
        p.nljd[2].second = {1, 40, 90};
        p.nljd[2].third = {1, 10, 20};
    });
    results.write(jobdb::ManualResults::Reference, [](jobdb::ManualResults::Parts& p) {
        p.nljd[2].second = {1, 100, 100};
    });
    // The live second harmonic has last 40 and highest 90, and the reference has 100 for both.
    // View {0, 0} shows the live levels, and {2, 2} shows reference minus live (100 - 40 = 60, 100
    // - 90 = 10). Views {2, 0} and {2, 1} give 0, 0, and {1, 0} gives empty Levels.
    EXPECT_EQ(NljdCells::manual(results, 2, 0, {0, 0}), (NljdCells::Levels{40, 90}));
    EXPECT_EQ(NljdCells::manual(results, 2, 0, {2, 2}), (NljdCells::Levels{60, 10}));
    EXPECT_EQ(NljdCells::manual(results, 2, 0, {2, 0}), (NljdCells::Levels{0, 0}));
    EXPECT_EQ(NljdCells::manual(results, 2, 1, {2, 1}), (NljdCells::Levels{0, 0})) << "no reference: 0 - A";
    EXPECT_EQ(NljdCells::manual(results, 2, 1, {1, 0}), NljdCells::Levels{});
}

TEST_F(NljdPassTest, AContinuousRunOnASilentBoardAsksNoMoreOftenThanTheTryInterval) {
    screen.pair = 0x0405;
    screen.continuous = true;
    sim.analog().setSilent(true);
    start([this] { pass->run(); });
    // Once the board is known silent, and fails each try at once.
    ASSERT_TRUE(eventually([&] { return !com7.answers(AnalogPbxComm::kAnalogBoard); }, 30000));
    sim.frameLog().clear();
    com7.forgetSends();
    // Set-up frames are counted only after the board is known to be silent and the logs are
    // cleared, so the measured gaps fall between failed tries.
    ASSERT_TRUE(eventually([&] { return framesTo("AUC", NljdConfig::kSetCommand) >= 8; }, 60000));
    // Taken before the stop: the run's closing set-ups follow a cancelled request at once. As the host
    // sent them: a simulator starved for a while reads frames sent far apart at once.
    const double shortest = com7.shortestSendGap(NljdConfig::kSetCommand);
    worker.stop(5000);
    sim.analog().setSilent(false);
    // Half the try interval allows for timing jitter while still catching tries sent back to back.
    EXPECT_GE(shortest, TryPace::kTryMs / 2.0)
        << "a silent board fails each try at once: without the pace, 20 a second";
}
