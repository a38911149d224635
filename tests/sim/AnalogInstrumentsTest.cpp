/*
 * These tests drive the simulator's analog board directly through handle(code, data) and check the
 * reply bytes at once. Results the board delivers later, such as sweep samples and calibration
 * progress, come back through the push callback installed in SetUp. They are collected in a vector
 * under a mutex, and tests wait for them through a condition variable. SetUp shortens the result
 * delay and the calibration step so that those frames arrive well inside the five-second wait.
 */
#include "sim/AnalogInstruments.h"

#include "sim/FdrBridge.h"
#include "sim/RelayMap.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

using sim::Reply;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The simulator's analog board without its pseudo-terminal: requests go straight to the board and the
// unsolicited frames are collected here.
struct AnalogFixture : ::testing::Test {
    // Each test gets a fresh simulator, so set-ups, stored blocks and the calibration state never
    // carry over.
    sim::Simulator simulator;
    std::mutex mutex;
    std::condition_variable cv;
    // The push callback fills this vector and the test reads it; both sides hold the mutex, and cv
    // wakes waitPushed on each frame.
    std::vector<Reply> pushed;

    void SetUp() override {
        simulator.analogInstruments().setPush([this](const Reply& r) {
            std::lock_guard lock(mutex);
            pushed.push_back(r);
            cv.notify_all();
            return true;
        });
        // 20 ms for results and 10 ms per calibration step keep every wait far below waitPushed's
        // five-second limit.
        simulator.analogInstruments().setResultDelayMs(20);
        simulator.analogInstruments().setCalibrationStepMs(10);
    }
    Bytes ask(std::uint8_t code, Bytes data) {
        const auto r = simulator.analog().handle(code, data);
        // A missing reply fails the test with the code in its message and then yields an empty
        // vector, so the comparisons that follow fail instead of dereferencing nothing.
        EXPECT_TRUE(r.has_value()) << int(code);
        return r ? r->data : Bytes{};
    }
    std::vector<Reply> waitPushed(std::size_t n) {
        std::unique_lock lock(mutex);
        // The wait gives up after five seconds and returns whatever has arrived, even if that is
        // fewer than n frames, so callers check the size themselves.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return pushed.size() >= n; });
        return pushed;
    }
};

} // namespace

TEST(AnalogInstruments, RelayMapping) {
    int a, b;
    // Relay 10 maps to wire 10 and relay 9 to wire 11, relay 11 maps to wire 12, relays 4 and 5
    // map straight through, and relay 12 has no mapping.
    ASSERT_TRUE(sim::relaysToWires(10, 9, a, b));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 11);
    ASSERT_TRUE(sim::relaysToWires(11, 11, a, b));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 12);
    ASSERT_TRUE(sim::relaysToWires(4, 5, a, b));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(sim::relaysToWires(12, 0, a, b));
}

TEST_F(AnalogFixture, DmmReadsTheLine) {
    EXPECT_EQ(ask(20, {4, 5}), (Bytes{4, 5}));
    EXPECT_EQ(ask(21, {}), (Bytes{4, 5}));
    // After the echoed set-up byte, the next two bytes are the raw reading high byte first: 0x12C0
    // = 4800 for -48 V, 0xABE0 = 44000 for over range, 0x1450 = 5200 for 5.2 nF and 0x61A8 = 25000
    // for 25 MΩ. The byte after those is 0x20 only in the negative reading, and the pair and a
    // trailing 1 follow.
    EXPECT_EQ(ask(28, {0x83, 4, 5}), (Bytes{0x83, 0x12, 0xC0, 0x20, 4, 5, 1}));       // -48 V on range 3
    EXPECT_EQ(ask(28, {0x81, 4, 5}), (Bytes{0x81, 0xAB, 0xE0, 0x00, 4, 5, 1}));       // over range on 1
    EXPECT_EQ(ask(28, {0x80 | 24 | 1, 1, 2}), (Bytes{0x99, 0x14, 0x50, 0, 1, 2, 1})); // 5.2 nF
    EXPECT_EQ(ask(28, {0x80 | 16 | 5, 7, 9}), (Bytes{0x95, 0x61, 0xA8, 0, 7, 9, 1})); // 25 MΩ to shield
    // Code 29 returns the last measurement again without measuring.
    EXPECT_EQ(ask(29, {}), (Bytes{0x95, 0x61, 0xA8, 0, 7, 9, 1}));
    // With the top bit clear, the reading is zeroed but the pair is still echoed.
    EXPECT_EQ(ask(28, {0x00, 7, 9}), (Bytes{0x00, 0, 0, 0, 7, 9, 1})); // off: no measurement
    simulator.analogInstruments().setGeneration(0);
    // Generation 0 changes the trailing byte of a capacitance reading on range 4 from 1 to 0.
    EXPECT_EQ(ask(28, {0x80 | 24 | 4, 1, 2})[6], 0);
}

TEST_F(AnalogFixture, FourPointSweepSendsTheRealPartFirst) {
    // The set-up is echoed unchanged at once, and its samples follow later as two pushed frames:
    // code 50 carries the real parts and code 58 the imaginary parts.
    EXPECT_EQ(ask(48, {208, 1, 2, 4, 100, 0, 1, 0, 13}), (Bytes{208, 1, 2, 4, 100, 0, 1, 0, 13}));
    const auto results = waitPushed(2);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].code, 50);
    EXPECT_EQ(results[1].code, 58);
    ASSERT_EQ(results[0].data.size(), 4u);
    // 5.2 nF at 100 kHz (point 1), as the bridge reads it.
    const double hertz = sim::AnalogPhysics::pointHertz(1, 4, 1);
    const auto m = sim::FdrBridge::reading(sim::AnalogPhysics::capacitorGamma(5.2e-9, hertz), hertz);
    // The expected byte goes through the same bridge model at the same frequency, so the test
    // checks the sweep path rather than fixed numbers.
    EXPECT_EQ(results[0].data[1], sim::AnalogPhysics::sampleByte(m.real()));
    EXPECT_EQ(results[1].data[1], sim::AnalogPhysics::sampleByte(m.imag()));
}

TEST_F(AnalogFixture, NewSetUpCancelsTheSweepBeforeIt) {
    // Long enough that the first sweep cannot finish before the second set-up on a loaded machine.
    simulator.analogInstruments().setResultDelayMs(500);
    ask(48, {208, 4, 5, 4, 10, 0, 1, 0x0F, 0xFD}); // 1,024 points
    ask(48, {208, 1, 2, 4, 10, 0, 1, 0x02, 0x00}); // classification: 128 points
    const auto results = waitPushed(2);
    // The extra 60 ms lets any late frame from the first sweep arrive, so exactly two 128-byte
    // frames show that the first sweep was dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::lock_guard lock(mutex);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].data.size(), 128u);
    EXPECT_EQ(pushed[1].data.size(), 128u);
    // Code 49 reports the set-up now in force, which is the second one.
    EXPECT_EQ(ask(49, {}), (Bytes{208, 1, 2, 4, 10, 0, 1, 0x02, 0x00}));
}

TEST_F(AnalogFixture, FullSweepAndCalibrationStandards) {
    ask(48, {208, 4, 5, 4, 10, 0, 1, 0x0F, 0xFD});
    const auto results = waitPushed(2);
    ASSERT_EQ(results[0].data.size(), 1024u);
    ASSERT_EQ(results[1].data.size(), 1024u);
    std::string why;
    // Without an argument, or with an extra word, the command is refused, and the second refusal
    // explains the usage in why.
    EXPECT_FALSE(simulator.command("calibration-load", why));
    EXPECT_FALSE(simulator.command("calibration-load in now", why));
    EXPECT_EQ(why, "calibration-load in or out");
    ASSERT_TRUE(simulator.command("calibration-load in", why)) << why; // as the operator plugs it in
    {
        std::lock_guard lock(mutex);
        // Clearing the vector makes waitPushed(2) count only the frames of the sweep that follows.
        pushed.clear();
    }
    ask(48, {208, 1, 8, 4, 10, 0, 1, 0x0F, 0xFD});
    const auto open = waitPushed(2);
    // The open as the bridge reads it at point 500 (40.02 MHz), give or take the receiver's noise.
    const auto m = sim::FdrBridge::reading(1.0, sim::AnalogPhysics::pointHertz(1, 4, 500));
    // With the load in, the sweep on wires 1 and 8 is expected to read a reflection of 1.0 at
    // point 500, within 2 counts for noise.
    EXPECT_NEAR(open[0].data[500], sim::AnalogPhysics::sampleByte(m.real()), 2);
    EXPECT_NEAR(open[1].data[500], sim::AnalogPhysics::sampleByte(m.imag()), 2);
}

TEST_F(AnalogFixture, FactoryBlocksAndStoredOnes) {
    // Code 71 returns the block number followed by its 1024 bytes.
    Bytes block = ask(71, {2});
    ASSERT_EQ(block.size(), 1025u);
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(Bytes(block.begin() + 1, block.end()), sim::AnalogPhysics::factoryCalibrationBlock(2));
    // With optional blocks off, block 6 reads 0xFF until code 70 writes it; the write is
    // acknowledged as {6, 0} and the written 7s then read back.
    simulator.analogInstruments().setOptionalCalibrationBlocks(false);
    EXPECT_EQ(ask(71, {6})[1], 0xFF);
    Bytes written(1025, 7);
    written[0] = 6;
    EXPECT_EQ(ask(70, written), (Bytes{6, 0}));
    EXPECT_EQ(ask(71, {6})[1], 7);
}

TEST_F(AnalogFixture, DmmCalibrationReportsProgressThenCompletes) {
    // The reply to code 72 differs from the request in its last byte, 4. Five progress frames
    // follow, from {6, 2, 1, 4} to {6, 3, 4, 4}, and code 73 then reports that last state.
    EXPECT_EQ(ask(72, {6, 1, 0, 0}), (Bytes{6, 1, 0, 4}));
    const auto progress = waitPushed(5);
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress[0].data, (Bytes{6, 2, 1, 4}));
    EXPECT_EQ(progress[4].data, (Bytes{6, 3, 4, 4}));
    EXPECT_EQ(ask(73, {}), (Bytes{6, 3, 4, 4}));
    EXPECT_EQ(ask(72, {6, 3, 0, 0}), (Bytes{6, 3, 0, 0}));
}

TEST_F(AnalogFixture, SenseLinesAndStatusBlock) {
    EXPECT_EQ(ask(23, {}), (Bytes{0, 250, 0, 0, 0, 0, 0, 0, 0xFF}));
    const Bytes status = ask(75, {});
    ASSERT_EQ(status.size(), 16u);
    EXPECT_EQ(status[0], 90);
    EXPECT_EQ(status[1], 165);
}
