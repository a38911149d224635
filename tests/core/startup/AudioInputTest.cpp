#include "core/audio/AudioInput.h"
#include "core/audio/WaveInCapture.h"
#include "platform/base/Tick.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A back-end whose n-th buffer is filled with the byte n (from 1), about 2 ms apart.
class CountingSource : public plat::AudioSource {
public:
    bool open(unsigned, unsigned) override {
        closed_ = false;
        return opens_ < refuseAfterOpens_ && ++opens_ > 0;
    }
    void close() override { closed_ = true; }
    bool isOpen() const override { return opens_ > 0 && !closed_; }
    bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (closed_) return false;
        endTick = plat::tickCount();
        const auto value = static_cast<std::uint8_t>(++buffers);
        for (std::size_t i = 0; i < length; ++i)
            data[i] = value;
        return true;
    }
    const char* name() const override { return "counting"; }
    std::atomic<int> buffers{0};
    int refuseAfterOpens_ = 1000;

private:
    std::atomic<int> opens_{0};
    std::atomic<bool> closed_{false};
};

class BufferRecorder : public Observer {
public:
    explicit BufferRecorder(AudioInput& input) : input_(input) {}
    void update(std::int32_t) override {
        std::uint8_t b[WaveInCapture::kBufferSize];
        input_.getBuffer(b, sizeof b);
        seen.push_back(b[0]);
        count++;
    }
    std::vector<int> seen; // the capture thread is the only writer
    std::atomic<int> count{0};

private:
    AudioInput& input_;
};

// The deadline only stops a test that would hang; a sanitized build on a shared machine is slow.
bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    for (int i = 0; i < ms / 5 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

TEST(WaveInCapture, LevelAndPeak) {
    struct Row {
        std::vector<std::uint8_t> samples;
        std::uint32_t level, peak;
    };
    const Row rows[] = {{std::vector<std::uint8_t>(1024, 128), 0, 0},
                        {{0, 255, 0, 255}, 127, 128},
                        {{128, 138, 118, 128}, 5, 10}};
    for (const Row& r : rows) {
        std::uint32_t level = 99, peak = 99;
        WaveInCapture::measure(r.samples.data(), r.samples.size(), level, peak);
        EXPECT_EQ(level, r.level);
        EXPECT_EQ(peak, r.peak);
    }
}

// Without releases every slot ends up ready and recording stops; one release lets it go on.
TEST(WaveInCapture, UnreleasedSlotsStarveTheDeviceUntilOneIsReleased) {
    WaveInCapture capture;
    auto source = std::make_unique<CountingSource>();
    CountingSource* raw = source.get();
    capture.useSource(std::move(source));
    ASSERT_EQ(capture.open(11025, true), 0);
    capture.start();
    ASSERT_TRUE(waitFor([&] { return raw->buffers.load() >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(raw->buffers.load(), 3) << "no slot left to record into";
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    const int newest = capture.latestBuffer(&data, &length);
    ASSERT_NE(newest, 0);
    EXPECT_EQ(length, WaveInCapture::kBufferSize);
    EXPECT_EQ(data[0], 3);
    const int oldest = capture.oldestBuffer(&data, nullptr);
    EXPECT_EQ(data[0], 1);
    capture.releaseBuffer(oldest);
    EXPECT_TRUE(waitFor([&] { return raw->buffers.load() == 4; }));
    capture.close();
}

TEST(AudioInput, OneNotificationPerBufferInOrderAcrossStopAndStart) {
    AudioInput input;
    auto source = std::make_unique<CountingSource>();
    CountingSource* raw = source.get();
    input.capture().useSource(std::move(source));
    ASSERT_EQ(input.open(), 0);
    BufferRecorder recorder(input);
    input.attach(&recorder, 1, 0);
    std::size_t roundStart[2] = {};
    for (int round = 0; round < 2; ++round) {
        // Counted from this round's start: the first round's buffers must not satisfy the second.
        const int before = recorder.count.load();
        roundStart[round] = static_cast<std::size_t>(before);
        input.start();
        ASSERT_TRUE(waitFor([&] { return recorder.count.load() >= before + 20; }));
        input.stop();
    }
    input.detach(&recorder);
    // Within a run every recorded buffer is announced once and in order; a stop drops what was queued.
    ASSERT_GE(recorder.seen.size(), 40u);
    for (const std::size_t start : roundStart)
        for (std::size_t i = start + 1; i < start + 20; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(recorder.seen[i]), static_cast<std::uint8_t>(recorder.seen[i - 1] + 1)) << i;
    EXPECT_GE(raw->buffers.load(), 40);
    input.close();
}

TEST(AudioInput, NoDeviceMeansOpenFails) {
    AudioInput input;
    auto source = std::make_unique<CountingSource>();
    source->refuseAfterOpens_ = 0;
    input.capture().useSource(std::move(source));
    EXPECT_NE(input.open(), 0);
    input.start(); // nothing to start; no thread, no crash
    input.stop();
    EXPECT_EQ(input.getBuffer(nullptr, 0), 0u);
}

} // namespace
