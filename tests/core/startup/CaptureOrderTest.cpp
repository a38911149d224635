// The capture round a switch of the line, in forced orders. The line's audio is loud up to the switch
// (the pair before) and silent after it: a buffer begun at or before the switch's tick is loud. The
// test decides when each buffer's recording ends, when the device hands it over and when the capture
// thread measures; a pass listening to the new pair waits until a buffer recorded past the switch was
// measured (WaveInCapture::measuredPast), resets the meters, and must then read silence only.
#include "core/audio/WaveInCapture.h"
#include "platform/base/Tick.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// Records each buffer once the test allows it; a buffer's recording ends at the tick it is allowed to
// end at, and that is its end told with it. One buffer's hand-over can be held after its recording.
class GatedSource : public plat::AudioSource {
public:
    static constexpr std::uint8_t kLoud = 128 + 100;

    bool open(unsigned, unsigned) override {
        std::lock_guard lock(mutex_);
        closed_ = false;
        lastEnd_ = plat::tickCount();
        return true;
    }
    void close() override {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    bool isOpen() const override {
        std::lock_guard lock(mutex_);
        return !closed_;
    }
    bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || ends_.size() < allowed_; });
        if (closed_) return false;
        const std::uint32_t begin = lastEnd_, end = plat::tickCount();
        const bool beforeSwitch = !switched_ || static_cast<std::int32_t>(begin - switchTick_) <= 0;
        std::fill(data, data + length, beforeSwitch ? kLoud : std::uint8_t{128});
        ends_.push_back(end);
        lastEnd_ = end;
        changed_.notify_all();
        if (ends_.size() - 1 == holdIndex_) {
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return closed_ || !held_; });
        }
        endTick = end;
        return !closed_;
    }
    const char* name() const override { return "gated"; }

    // Buffers 0 .. count - 1 may be recorded.
    void allow(std::size_t count) {
        std::lock_guard lock(mutex_);
        allowed_ = count;
        changed_.notify_all();
    }
    // Buffer `index`'s hand-over waits after its recording until release().
    void holdHandOver(std::size_t index) {
        std::lock_guard lock(mutex_);
        holdIndex_ = index;
    }
    bool waitHeld() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, testsupport::kSafetyNet, [&] { return held_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        holdIndex_ = kNone;
        changed_.notify_all();
    }
    // When buffer `index`'s recording ended (it has been recorded).
    std::uint32_t endOf(std::size_t index) {
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, testsupport::kSafetyNet, [&] { return ends_.size() > index; }));
        return ends_.size() > index ? ends_[index] : 0;
    }
    // The line switches at `tick`: buffers begun after it are silent.
    void switchAt(std::uint32_t tick) {
        std::lock_guard lock(mutex_);
        switched_ = true;
        switchTick_ = tick;
    }

private:
    static constexpr std::size_t kNone = ~std::size_t{0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = true;
    std::size_t allowed_ = 0;
    std::vector<std::uint32_t> ends_;
    std::uint32_t lastEnd_ = 0;
    std::size_t holdIndex_ = kNone;
    bool held_ = false;
    bool switched_ = false;
    std::uint32_t switchTick_ = 0;
};

// The capture with the test's probes: buffers handed over by the device, and a step run on the capture
// thread after each buffer it measures, before the next.
class ProbedCapture : public WaveInCapture {
public:
    std::atomic<int> handedOver{0};
    std::function<void()> afterEachMeasure; // set before start()

    void onDeviceMessage(std::uint32_t message) override {
        if (message == kDataMessage) ++handedOver;
        WaveInCapture::onDeviceMessage(message);
    }

protected:
    void onBufferMeasured() override {
        if (afterEachMeasure) afterEachMeasure();
    }
};

// The tick after `tick`: what happens now happens after it.
void passTick(std::uint32_t tick) {
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return static_cast<std::int32_t>(plat::tickCount() - tick) > 0; }));
}

class CaptureOrder : public ::testing::Test {
protected:
    ProbedCapture capture;
    GatedSource* source = nullptr;

    void SetUp() override {
        auto gated = std::make_unique<GatedSource>();
        source = gated.get();
        capture.useSource(std::move(gated));
        capture.setCallback(&CaptureOrder::onReady, this);
    }
    void TearDown() override {
        openOwner();
        capture.close();
    }
    void start() {
        ASSERT_EQ(capture.open(11025, true), 0);
        capture.start();
    }

    // The owner (on the capture thread, as the callback) takes and releases every ready slot, unless the
    // test holds it.
    void holdOwner() {
        std::lock_guard lock(ownerMutex_);
        ownerOpen_ = false;
    }
    void openOwner() {
        std::lock_guard lock(ownerMutex_);
        ownerOpen_ = true;
        ownerChanged_.notify_all();
    }
    bool waitOwnerHeld() {
        std::unique_lock lock(ownerMutex_);
        return ownerChanged_.wait_for(lock, testsupport::kSafetyNet, [&] { return ownerWaiting_; });
    }
    int released() const { return released_.load(); }

    bool measuredAtLeast(std::uint64_t count) {
        return testsupport::waitUntil([&] { return capture.buffersMeasured() >= count; });
    }
    // Records the next buffer and waits until it was measured.
    void recordOneMore(std::size_t& recorded) {
        source->allow(++recorded);
        ASSERT_TRUE(measuredAtLeast(recorded));
    }
    // A pass listening to the line after the switch at `tick`, from `recorded` buffers on: it waits for a
    // buffer recorded past the switch (one more buffer at a time), resets the meters, and reads the peak of
    // the buffer measured next.
    std::uint32_t peakAfterTheSwitch(std::uint32_t tick, std::size_t recorded) {
        while (!capture.measuredPast(tick)) {
            if (recorded >= 8) {
                ADD_FAILURE() << "no buffer recorded past the switch";
                return 0;
            }
            recordOneMore(recorded);
        }
        capture.clearAverage();
        capture.clearPeak();
        recordOneMore(recorded);
        return capture.getPeak();
    }

private:
    static void onReady(void* context, int) { static_cast<CaptureOrder*>(context)->takeReady(); }
    void takeReady() {
        {
            std::unique_lock lock(ownerMutex_);
            ownerWaiting_ = true;
            ownerChanged_.notify_all();
            ownerChanged_.wait(lock, [&] { return ownerOpen_; });
            ownerWaiting_ = false;
        }
        while (const int slot = capture.oldestBuffer(nullptr, nullptr)) {
            capture.releaseBuffer(slot);
            ++released_;
        }
    }

    std::mutex ownerMutex_;
    std::condition_variable ownerChanged_;
    bool ownerOpen_ = true;
    bool ownerWaiting_ = false;
    std::atomic<int> released_{0};
};

} // namespace

// The device thread is held up between a buffer's recording and its hand-over, and the line switches
// meanwhile: the buffer was recorded wholly before the switch, however late it comes.
TEST_F(CaptureOrder, ABufferHandedOverAfterTheSwitchButRecordedBeforeItDoesNotCountAsPastIt) {
    source->holdHandOver(2);
    std::size_t recorded = 3;
    source->allow(recorded);
    start();
    ASSERT_TRUE(source->waitHeld());
    passTick(source->endOf(2));
    const std::uint32_t switched = plat::tickCount();
    source->switchAt(switched);
    passTick(switched);
    source->release();
    ASSERT_TRUE(measuredAtLeast(3));

    EXPECT_FALSE(capture.measuredPast(switched)) << "a buffer recorded before the switch counts as past it";
    EXPECT_EQ(peakAfterTheSwitch(switched, recorded), 0u) << "the line before the switch measured after it";
}

// Two recorded slots measured in one pass, the newer in the lower slot, and the pass's wait for the
// switch checks and resets between the two measurements: the older one's peak must not come after.
TEST_F(CaptureOrder, AWaitBetweenTwoMeasurementsOfOnePassNeverGetsTheOlderBuffersPeak) {
    std::atomic<bool> listening{false};
    std::atomic<std::uint32_t> switched{0};
    std::atomic<bool> reset{false};
    capture.afterEachMeasure = [&] {
        // The pass's wait, landing here: once a buffer recorded past the switch was measured it resets.
        if (listening && !reset && capture.measuredPast(switched)) {
            capture.clearAverage();
            capture.clearPeak();
            reset = true;
        }
    };
    start();
    // Slots are queued 1, 2, 3. Buffer 0 goes to slot 1 and is released, so slot 1 is queued again
    // after slot 3.
    std::size_t recorded = 0;
    recordOneMore(recorded);
    ASSERT_TRUE(testsupport::waitUntil([&] { return released() == 1; }));
    holdOwner();
    recordOneMore(recorded); // buffer 1 to slot 2, which the held owner keeps: the capture thread waits
    ASSERT_TRUE(waitOwnerHeld());

    // Buffer 2 to slot 3, the line switches, buffer 3 to slot 1: both wait to be measured in one pass.
    source->allow(++recorded);
    passTick(source->endOf(2));
    switched = plat::tickCount();
    source->switchAt(switched);
    passTick(switched);
    source->allow(++recorded);
    ASSERT_TRUE(testsupport::waitUntil([&] { return capture.handedOver.load() == 4; }));
    listening = true;
    openOwner();
    ASSERT_TRUE(measuredAtLeast(4));

    EXPECT_TRUE(reset.load()) << "buffer 3 was recorded past the switch";
    EXPECT_EQ(capture.getPeak(), 0u) << "the line before the switch measured after the reset";
}
