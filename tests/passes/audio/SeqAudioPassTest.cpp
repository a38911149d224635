/*
 * Runs SeqAudioPass on a worker thread against the simulator and checks the levels it packs into
 * SequenceResults. Each audio entry holds the analog level in the low 16 bits and the digital
 * level, stored one above its value, in the high 16 bits. The screen chooses the stage and whether
 * the pass is analog or digital. The tests check that a pass writes only its own half, keeps the
 * other half and the marks, restores the operator's mode and keeps what it measured when a pair
 * fails.
 */
#include "passes/audio/SeqAudioPass.h"
#include "passes/audio/AudioCellMath.h"

#include "tests/passes/audio/AudioSimFixture.h"
#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

class FakeSeqAudioScreen : public passtest::RecordingScreen<SeqAudioPass::Screen> {
public:
    // Atomic because the pass reads them on the worker while the test sets them.
    std::atomic<int> currentStage{1};
    std::atomic<bool> digital{false};

    int stage() const override { return currentStage; }
    bool digitalPass() const override { return digital; }
};

} // namespace

class SeqAudioPassTest : public audiopass_test::AudioSim {
protected:
    FakeSeqAudioScreen screen;
    jobdb::SequenceResults results;
    WorkerThread worker;
    std::unique_ptr<SeqAudioPass> pass;
    passtest::RunBody body;

    void SetUp() override {
        AudioSim::SetUp();
        if (HasFatalFailure()) return;
        pass = std::make_unique<SeqAudioPass>(
            screen, worker,
            SeqAudioPass::Parts{device->wirePairs, device->wireMap, device->modeSelect, device->audioSource,
                                device->audioInput, device->dmm, results});
        body.run = [this] { pass->run(); };
    }
    void TearDown() override {
        worker.stop(5000);
        pass.reset();
        // Restores all eight wires, since a test may narrow them.
        device->wireMap.setAvailableWires(0xFF, 0);
        AudioSim::TearDown();
    }
    void runToEnd() {
        ASSERT_EQ(worker.start(&body, 0, 3000), 1);
        ASSERT_TRUE(worker.waitDone(180000)) << "the pass did not end";
    }
    // Reads one pair's packed level and correlation mark from the given stage.
    jobdb::AudioEntry entry(int a, int b, int stage = 1) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        jobdb::AudioEntry e;
        results.stageAt(stage).getAudio()->get(natural, &e.level, &e.correlation);
        return e;
    }
    // Seeds a stage-1 entry as an earlier pass would leave it.
    void setEntry(int a, int b, std::uint32_t level, std::int32_t mark) {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        results.stageAt(1).getAudio()->set(natural, level, mark, 0);
    }
};

TEST_F(SeqAudioPassTest, AnalogPassFillsTheStagesLowHalvesAndKeepsDigitalHalvesAndMarks) {
    lineWith({{{1, 2}, -13}, {{3, 6}, -19}, {{4, 5}, -7}, {{7, 8}, -25}});
    // A digital level and a detect mark from an earlier pass.
    setEntry(3, 6, SeqAudioPass::withDigital(jobdb::ResultsLayout::kNoLevel, 17), 1);
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::vector<int> rows = screen.rows();
    ASSERT_EQ(rows.size(), 28u);
    for (int row = 0; row < 28; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], row) << "in the current wire order";
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
            const jobdb::AudioEntry e = entry(a, b);
            EXPECT_NEAR(AudioCellMath::analogLevel(e.level), linePeak(a, b), kPeakTolerance);
            if (a == 3 && b == 6) {
                EXPECT_EQ(AudioCellMath::digitalLevel(e.level), 17);
                EXPECT_EQ(e.correlation, 1);
            } else {
                EXPECT_EQ(AudioCellMath::digitalLevel(e.level), AudioCellMath::kNoLevel);
                EXPECT_EQ(e.correlation, jobdb::ResultsLayout::kNoCorrelation);
            }
        }
    // Stage 0 still holds no level, so only the screen's stage was written.
    EXPECT_EQ(entry(1, 2, 0).level, jobdb::ResultsLayout::kNoLevel) << "another stage untouched";
}

TEST_F(SeqAudioPassTest, DigitalPassStoresPeakPlusOneAndPutsTheOperatorsModeAndLevelBack) {
    lineWith({{{1, 2}, -13}, {{2, 3}, -19}});
    ASSERT_EQ(device->wireMap.setAvailableWires(0x07, 0), 1); // wires 1-3: three pairs
    // The operator's mode 0x86 and level 90 must be back in place when the pass ends.
    ASSERT_EQ(device->modeSelect.setMode(0x86, 90, 5, nullptr), 1);
    setEntry(1, 2, SeqAudioPass::withAnalog(jobdb::ResultsLayout::kNoLevel, 33), 0);
    screen.digital = true;
    const std::size_t sourceWrites = framesTo("SMC", 26);
    runToEnd();
    EXPECT_EQ(screen.rows().size(), 3u);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{1, 3}})
        EXPECT_NEAR(AudioCellMath::digitalLevel(entry(a, b).level), linePeak(a, b), kPeakTolerance);
    EXPECT_EQ(AudioCellMath::analogLevel(entry(1, 2).level), 33) << "the analog half stays";
    EXPECT_EQ(entry(4, 5).level, jobdb::ResultsLayout::kNoLevel) << "a pair with a missing wire is skipped";
    // Three SMC 26 frames, one for each of the three available pairs.
    EXPECT_EQ(framesTo("SMC", 26) - sourceWrites, 3u) << "the decode source for each pair";
    std::uint8_t mode = 0, level = 0;
    device->modeSelect.getMode(mode, level);
    EXPECT_EQ(mode, 0x86);
    EXPECT_EQ(level, 90);
}

TEST_F(SeqAudioPassTest, APairThatCannotBeSelectedEndsThePassKeepingWhatWasMeasured) {
    lineWith({{{1, 2}, -13}});
    ASSERT_TRUE(worker.start(&body, 0, 3000) == 1);
    ASSERT_TRUE(eventually([&] { return screen.rows().size() >= 2; }, 60000));
    // Silencing the analog board after two stored rows makes selecting the next pair fail. The
    // board is turned back on once the pass has ended.
    sim.analog().setSilent(true);
    ASSERT_TRUE(worker.waitDone(60000)) << "the pass did not end";
    sim.analog().setSilent(false);
    EXPECT_EQ(screen.finishedCount.load(), 1);
    const std::size_t stored = screen.rows().size();
    EXPECT_LT(stored, 28u);
    EXPECT_NEAR(AudioCellMath::analogLevel(entry(1, 2).level), linePeak(1, 2), kPeakTolerance);
}

TEST(SeqAudioPassHalves, PackingAndClearingKeepTheOtherHalf) {
    constexpr std::uint32_t none = jobdb::ResultsLayout::kNoLevel;
    EXPECT_EQ(SeqAudioPass::withAnalog(none, 40), 40u);
    // A digital 40 is held as 41 in the high half, and a digital 0 as 1. A high half of 0, as
    // withAnalog on no level gives, carries no digital level.
    EXPECT_EQ(SeqAudioPass::withDigital(none, 40), 0xFFFFu | 41u << 16);
    EXPECT_EQ(SeqAudioPass::withAnalog(SeqAudioPass::withDigital(none, 0), 7), 7u | 1u << 16);
    // Lowered in steps of 40: above 80 gives 80, 41 to 80 gives 40, and 40 or less gives 0.
    for (auto [level, lowered] : {std::pair{100, 80}, {81, 80}, {80, 40}, {41, 40}, {40, 0}, {0, 0}})
        EXPECT_EQ(SeqAudioPass::digitalLevel(static_cast<std::uint8_t>(level)), lowered) << level;

    jobdb::SequenceResults results;
    jobdb::AudioResultBlock& block = *results.stageAt(2).getAudio();
    block.set(0, 12u | 30u << 16, 1, 0);
    // Clearing the analog half sets the low 16 bits to 0xFFFF and leaves the digital 30 and the
    // mark. Clearing the digital half then zeroes the high 16 bits.
    SeqAudioPass::clearHalf(block, false);
    std::uint32_t level = 0;
    std::int32_t mark = 0;
    block.get(0, &level, &mark);
    EXPECT_EQ(level, 0xFFFFu | 30u << 16);
    EXPECT_EQ(mark, 1);
    SeqAudioPass::clearHalf(block, true);
    block.get(0, &level, &mark);
    EXPECT_EQ(level, 0xFFFFu);
    EXPECT_EQ(mark, 1);
}
