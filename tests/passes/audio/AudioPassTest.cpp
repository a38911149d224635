/*
 * Runs AudioPass on a worker thread against the simulator's line audio, with a fake screen
 * supplying the pair, the mode and the flags and ManualResults taking the stored cells. SetUp
 * builds the pass from the device's parts and hands it to PassBody, whose thread procedure calls
 * run(). Each test either waits for the run to end or stops the worker once a condition holds. The
 * screen's stored rows, the count of frames sent to AUC 29 and the Live cells are what the tests
 * check. One test swaps the capture source for one that marks every buffer recorded across a pair
 * switch.
 */
#include "passes/audio/AudioPass.h"

#include "tests/passes/audio/AudioSimFixture.h"

#include "core/boards/analog/AnalogSettings.h"
#include "jobdb/ManualResults.h"
#include "platform/base/Tick.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

using jobdb::ManualResults;

namespace {

// The pass reads these settings on its worker thread while the test thread sets them, so each
// field is atomic.
class FakeAudioScreen : public AudioPass::Screen {
public:
    std::atomic<std::uint16_t> pair{0x0102};
    std::atomic<std::uint8_t> choice{AudioPass::kSinglePair};
    std::atomic<bool> continuous{false};
    std::atomic<bool> ready{true};
    std::atomic<bool> all{false};
    std::atomic<bool> dc{false};
    std::atomic<int> finishedCount{0};

    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    std::uint8_t pairsMode() const override { return choice; }
    bool continuousMode() const override { return continuous; }
    bool isPairModeReady() const override { return ready; }
    bool isAllSelected() const override { return all; }
    bool readsDc() const override { return dc; }
    // The lock is released before the hook runs, so the hook never runs under mutex_ and may
    // itself call rows().
    void rowStored(AudioPass::List list, int row) override {
        {
            std::lock_guard lock(mutex_);
            rows_.emplace_back(list, row);
        }
        if (onRowStored) onRowStored();
    }
    void finished() override { ++finishedCount; }
    // Returns a copy taken under the lock, so the test thread gets a snapshot while the worker
    // goes on appending.
    std::vector<std::pair<AudioPass::List, int>> rows() const {
        std::lock_guard lock(mutex_);
        return rows_;
    }
    // On the worker, as a cell is stored (cleared as its dwell begins, filled as it ends); set before a run.
    std::function<void()> onRowStored;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<AudioPass::List, int>> rows_;
};

// Line audio recorded at the card's pace by its own clock, 1,024 samples a buffer, each told with its
// end on that clock: a buffer begun at or before the newest switch of the selected pair (the pair's
// change tick as the buffer is handed over) holds the pair before and is loud, every other one silent.
class SwitchWitnessSource : public plat::AudioSource {
public:
    using Clock = std::chrono::steady_clock;
    // 228 is 100 above the silent midpoint of 128 used for every other buffer.
    static constexpr std::uint8_t kLoud = 128 + 100;

    explicit SwitchWitnessSource(std::function<std::uint32_t()> changedAt)
        : changedAt_(std::move(changedAt)) {}
    // Pacing restarts from the moment of opening, so the first buffer ends one buffer's length
    // after open().
    bool open(unsigned, unsigned) override {
        std::lock_guard lock(mutex_);
        closed_ = false;
        next_ = Clock::now();
        return true;
    }
    void close() override {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.notify_all();
    }
    bool isOpen() const override {
        std::lock_guard lock(mutex_);
        return !closed_;
    }
    // Blocks until the buffer's end time, as a card would, and returns false as soon as close() is
    // called. Each buffer starts where the one before ended.
    bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) override {
        std::unique_lock lock(mutex_);
        const Clock::time_point begin = next_;
        // Multiplying before dividing keeps the integer division from losing the buffer's length
        // in whole seconds.
        const Clock::time_point end =
            begin + std::chrono::microseconds(length * 1000000 / AudioInput::kSampleRate);
        // The predicate makes a close() during the wait end the read at once instead of after the
        // full buffer.
        if (wake_.wait_until(lock, end, [this] { return closed_; })) return false;
        next_ = end;
        // The unsigned tick difference is cast to signed, so the comparison holds across
        // wraparound. For example, begin 5 and a switch at 0xFFFFFFF0 give +21, which counts as
        // after the switch.
        const bool beforeSwitch = static_cast<std::int32_t>(plat::tickOf(begin) - changedAt_()) <= 0;
        if (beforeSwitch) ++loudBuffers;
        std::fill(data, data + length, beforeSwitch ? kLoud : std::uint8_t{128});
        endTick = plat::tickOf(end);
        return true;
    }
    const char* name() const override { return "switch witness"; }

    std::atomic<int> loudBuffers{0};

private:
    const std::function<std::uint32_t()> changedAt_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool closed_ = true;
    Clock::time_point next_{};
};

// Gives the worker thread a body; the thread parameter is ignored.
struct PassBody : ThreadProxy {
    AudioPass* pass = nullptr;
    void proxyThreadProc(std::uintptr_t) override { pass->run(); }
};

} // namespace

class AudioPassTest : public audiopass_test::AudioSim {
protected:
    FakeAudioScreen screen;
    ManualResults results;
    WorkerThread worker;
    std::unique_ptr<AudioPass> pass;
    PassBody body;

    void SetUp() override {
        AudioSim::SetUp();
        if (HasFatalFailure()) return;
        pass = std::make_unique<AudioPass>(screen, worker,
                                           AudioPass::Parts{device->wirePairs, device->wireMap,
                                                            device->balancedPairs, device->audioInput,
                                                            device->dmm, results});
        body.pass = pass.get();
        device->audioInput.start(); // the screen starts the capture with the run
    }
    void TearDown() override {
        // The worker is stopped before the pass is destroyed, so the thread never runs on a freed
        // pass.
        worker.stop(5000);
        pass.reset();
        AudioSim::TearDown();
    }
    void start() { ASSERT_EQ(worker.start(&body, 0, 3000), 1); }
    void runToEnd() {
        start();
        ASSERT_TRUE(worker.waitDone(120000)) << "the run did not end";
    }
    // Maps the wire pair to its natural index and copies that cell out of the Live results under
    // their read access.
    ManualResults::AudioCell pairCell(int a, int b) const {
        int natural = 0;
        WireMap::wiresToNaturalPair(a, b, &natural);
        return results.read(ManualResults::Live, [&](const ManualResults::Parts& p) {
            return p.audio.pairs[static_cast<std::size_t>(natural)];
        });
    }
};

TEST_F(AudioPassTest, SinglePairKeepsTheLoudestPeakAndAsksForTheDcReading) {
    lineWith({{{1, 2}, -13}, {{4, 5}, -25}});
    // The DC reading off: no DMM query. (First: no query of a run before can still be on its way.)
    const std::size_t queriesBefore = framesTo("AUC", 29);
    runToEnd();
    EXPECT_EQ(framesTo("AUC", 29), queriesBefore);

    // A second run with the DC reading on; finishedCount then counts both runs.
    screen.dc = true;
    runToEnd();
    EXPECT_EQ(screen.finishedCount.load(), 2);
    const ManualResults::AudioCell cell = pairCell(1, 2);
    EXPECT_EQ(cell.status, 1);
    EXPECT_NEAR(cell.level, linePeak(1, 2), kPeakTolerance);
    // With one dwell on the test pair, the test expects the stored level and peak to be equal.
    EXPECT_EQ(cell.peak, cell.level);
    EXPECT_EQ(pairCell(4, 5).status, 0) << "only the test pair";
    EXPECT_GE(framesTo("AUC", 29) - queriesBefore, 1u) << "the DC reading asked for while dwelling";

    // The DC reading is asked for at every poll of the dwell, not once a dwell: a continuous run goes on
    // until one dwell (from one stored cell to the next) has asked more than once. However busy the
    // machine, no query follows the answer to the one before sooner than a poll's wait.
    std::mutex mutex;
    std::vector<std::size_t> queriesAtStores;
    // Runs on the worker at each store and records how many DC queries had gone out by then. The
    // difference between two records is the number of queries made in one dwell.
    screen.onRowStored = [&] {
        const std::size_t queries = framesTo("AUC", 29);
        std::lock_guard lock(mutex);
        queriesAtStores.push_back(queries);
    };
    const auto aDwellAskedTwice = [&] {
        std::lock_guard lock(mutex);
        for (std::size_t i = 1; i < queriesAtStores.size(); ++i)
            if (queriesAtStores[i] - queriesAtStores[i - 1] >= 2) return true;
        return false;
    };
    // Clearing the log restarts the query count, so the recorded differences belong to this run
    // only.
    sim.frameLog().clear();
    screen.continuous = true;
    start();
    const bool askedTwice = eventually(aDwellAskedTwice, 20000);
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(30000));
    screen.onRowStored = nullptr;
    EXPECT_TRUE(askedTwice) << "one DC query a dwell";
    // The pass's poll wait is divided by kWaitDivisor in the fixture, so the divided wait is the
    // lower bound.
    EXPECT_GE(shortestWaitAfterReply("AUC", 29), static_cast<double>(AudioPass::kPollMs / kWaitDivisor));
}

TEST_F(AudioPassTest, AllPairsStoresEveryPairsPeakAsTheLineCarriesIt) {
    // A different level on a handful of pairs, silence on the rest.
    const std::map<std::pair<int, int>, double> tones{
        {{1, 2}, -13}, {{3, 6}, -19}, {{4, 5}, -7}, {{7, 8}, -25}, {{2, 8}, -16}};
    lineWith(tones);
    screen.choice = AudioPass::kAllPairs;
    screen.all = true;
    runToEnd();
    const auto rows = screen.rows();
    std::vector<int> pairRows;
    for (const auto& [list, row] : rows)
        if (list == AudioPass::List::Pairs) pairRows.push_back(row);
    // Each pair twice: its cell cleared as it starts, then stored.
    ASSERT_EQ(pairRows.size(), 56u);
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
            const ManualResults::AudioCell cell = pairCell(a, b);
            EXPECT_EQ(cell.status, 1);
            EXPECT_NEAR(cell.peak, linePeak(a, b), kPeakTolerance);
        }
}

TEST_F(AudioPassTest, ContinuousRunKeepsTheHighestPeakWhileTheLevelFollowsTheLine) {
    lineWith({{{1, 2}, -13}});
    const int loud = linePeak(1, 2);
    screen.continuous = true;
    start();
    // The level first climbs to the loud tone, then after the line changes it must fall to the
    // quiet one.
    ASSERT_TRUE(eventually([&] { return pairCell(1, 2).level >= loud - kPeakTolerance; }, 20000));
    lineWith({{{1, 2}, -25}});
    const int quiet = linePeak(1, 2);
    ASSERT_TRUE(eventually([&] { return pairCell(1, 2).level <= quiet + kPeakTolerance; }, 20000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(30000));
    const ManualResults::AudioCell cell = pairCell(1, 2);
    // The peak keeps the loud value although the latest level is the quiet one.
    EXPECT_NEAR(cell.peak, loud, kPeakTolerance) << "the peak of the whole run";
    EXPECT_EQ(screen.finishedCount.load(), 1);
}

TEST_F(AudioPassTest, ShieldViewStoresTheWiresAgainstLeadTwelve) {
    // These settings make the pass take the shield view: the test expects shield cells stored and
    // earth and pair cells left empty.
    device->wirePairs.setPlusHW(1);
    device->wirePairs.setLimits(11, 12);
    ASSERT_EQ(device->wirePairs.setPairMode(1, 0), 1);
    lineWith({});
    screen.all = true;
    runToEnd();
    results.read(ManualResults::Live, [](const ManualResults::Parts& p) {
        for (const auto& cell : p.audio.shield)
            EXPECT_EQ(cell.status, 1);
        for (const auto& cell : p.audio.earth)
            EXPECT_EQ(cell.status, 0);
        for (const auto& cell : p.audio.pairs)
            EXPECT_EQ(cell.status, 0);
    });
    // Puts the pair mode back to 0 once the checks are done.
    EXPECT_EQ(device->wirePairs.setPairMode(0, 0), 1);
}

TEST_F(AudioPassTest, StopEndsTheRunAndKeepsWhatWasMeasured) {
    lineWith({{{1, 2}, -13}});
    screen.choice = AudioPass::kAllPairs;
    screen.all = true;
    start();
    // Stops the run once 1-2 is stored; 7-8 is expected still empty, which relies on 1-2 being
    // measured before 7-8.
    ASSERT_TRUE(eventually([&] { return pairCell(1, 2).status == 1; }, 20000));
    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(30000));
    EXPECT_EQ(screen.finishedCount.load(), 1);
    EXPECT_NEAR(pairCell(1, 2).peak, linePeak(1, 2), kPeakTolerance);
    EXPECT_EQ(pairCell(7, 8).status, 0);
}

TEST_F(AudioPassTest, NoBufferRecordedAcrossAPairSwitchIsMeasured) {
    // The input is stopped before its source is replaced, then reopened and restarted on the
    // witness.
    device->audioInput.stop();
    auto witness = std::make_unique<SwitchWitnessSource>([this] { return device->wirePairs.changedAt(); });
    SwitchWitnessSource& source = *witness;
    device->audioInput.capture().useSource(std::move(witness));
    ASSERT_EQ(device->audioInput.open(), 0);
    device->audioInput.start();
    screen.choice = AudioPass::kAllPairs;
    screen.all = true;
    runToEnd();
    // At least one loud buffer for each of the 28 pair switches shows that every switch was
    // recorded across.
    EXPECT_GE(source.loudBuffers.load(), 28) << "every pair's switch was recorded across";
    results.read(ManualResults::Live, [](const ManualResults::Parts& p) {
        for (std::size_t natural = 0; natural < p.audio.pairs.size(); ++natural) {
            SCOPED_TRACE(natural);
            EXPECT_EQ(p.audio.pairs[natural].status, 1);
            // A peak of 0 on every pair means no loud buffer from before a switch reached a
            // measurement.
            EXPECT_EQ(p.audio.pairs[natural].peak, 0) << "a buffer begun before the switch was measured";
        }
    });
}
