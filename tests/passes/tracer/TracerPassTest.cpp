/*
 * Runs TracerPass over the simulated device and checks its set-ups (command 32 to the analog
 * board). It checks that changes to the screen's power, tone and level reach the transmitter, and
 * that an unchanged set-up is not sent again. It also checks that a stop leaves the transmitter
 * idle with power 0. A final test checks that the simulated transmitter falls idle on its own once
 * the host's link closes.
 */
#include "passes/tracer/TracerPass.h"

#include "core/startup/Device.h"

#include "tests/passes/common/PassSimFixture.h"

#include <atomic>
#include <memory>

namespace {

// Its atomics are read by the pass on the worker thread while the test thread changes them.
class FakeTracerScreen : public TracerPass::Screen {
public:
    std::atomic<std::uint16_t> pair{0x0102};
    std::atomic<bool> toneOn{false};
    std::atomic<std::uint8_t> powerValue{0};
    std::atomic<std::uint8_t> levelValue{10};
    std::atomic<int> finishedCount{0};

    std::uint16_t testPair() const override { return pair; }
    void setTestPair(std::uint16_t p) override { pair = p; }
    bool tone() const override { return toneOn; }
    std::uint8_t power() const override { return powerValue; }
    std::uint8_t level() const override { return levelValue; }
    void finished() override { ++finishedCount; }
};

} // namespace

class TracerPassTest : public passtest::DeviceSim {
protected:
    FakeTracerScreen screen;
    std::unique_ptr<TracerPass> pass;

    void SetUp() override {
        DeviceSim::SetUp();
        if (HasFatalFailure()) return;
        pass = std::make_unique<TracerPass>(screen, worker,
                                            TracerPass::Parts{device->nljdConfig, device->wirePairs});
        body.run = [this] { pass->run(); };
    }
    void releasePasses() override { pass.reset(); }
    // The latest state of command 32 that the simulator's analog board holds.
    std::vector<std::uint8_t> setup() { return sim.analog().state(32); }
    bool transmitting(std::uint8_t power) {
        const auto s = setup();
        // The length check keeps the byte reads in range before the board has any state.
        return s.size() >= 7 && s[0] == TracerPass::kTransmit && s[3] == power;
    }
};

TEST_F(TracerPassTest, ChangesReachTheTransmitterAndAStopSetsItIdle) {
    ASSERT_EQ(worker.start(&body, 0, 3000), 1);
    // Starting the run sends one set-up at the screen's initial power of 0.
    ASSERT_TRUE(eventually([&] { return pass->setupsSent() == 1; }));
    EXPECT_TRUE(transmitting(0));

    screen.powerValue = 128;
    screen.toneOn = true;
    ASSERT_TRUE(eventually([&] { return transmitting(128); }));
    auto s = setup();
    EXPECT_EQ(s[4], TracerPass::kToneOn);
    EXPECT_EQ(s[5], 10);
    EXPECT_EQ(s[6], TracerPass::kLastByte);
    // Power and tone were both changed before the pass next looked, so they took a single set-up
    // and the count rose by one.
    EXPECT_TRUE(eventually([&] { return pass->setupsSent() == 2; })) << "both changes went out in one set-up";

    screen.levelValue = 40;
    ASSERT_TRUE(eventually([&] { return setup()[5] == 40 && pass->setupsSent() == 3; }));
    const std::uint32_t sent = pass->setupsSent();
    const std::size_t frames = framesTo("AUC", 32);
    // Left alone for several periods, the set-up is not sent again.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 * TracerPass::kPeriodMs));
    EXPECT_EQ(pass->setupsSent(), sent);
    EXPECT_EQ(framesTo("AUC", 32), frames);

    worker.stop(5000);
    ASSERT_TRUE(worker.waitDone(10000));
    EXPECT_EQ(setup()[0], TracerPass::kIdle);
    // The stop's idle set-up also brings power back to 0.
    EXPECT_EQ(setup()[3], 0);
    EXPECT_EQ(screen.finishedCount.load(), 1);
}

TEST_F(TracerPassTest, ATransmitterLeftOnFallsIdleWhenTheHostStopsTalking) {
    // The timeout is shortened to 400 ms so the test sees it trip quickly.
    sim.transmitter().setTimeoutMs(400);
    screen.powerValue = 200;
    ASSERT_EQ(worker.start(&body, 0, 3000), 1);
    ASSERT_TRUE(eventually([&] { return transmitting(200); }));
    // The program dies: its links close with the transmitter on.
    com7.close();
    ASSERT_TRUE(eventually([&] { return !sim.transmitter().transmitting(); }, 10000));
    EXPECT_EQ(setup()[0], 160);
    // Exactly one timeout tripped, with nothing else sending the transmitter idle.
    EXPECT_EQ(sim.transmitter().timeouts(), 1u);
    worker.stop(5000);
}
