// The audio input fed by the simulator's line audio: dial tone on the live pair, silence when no pair
// is selected.
#include "SimLinkFixture.h"

#include "core/audio/AudioInput.h"
#include "core/model/Observer.h"

#include "platform/base/AudioSourceFactory.h"
#include "platform/base/RecordingAudioSink.h"
#include "sim/LineAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace {

// The strongest of the candidate frequencies (Goertzel).
double strongest(const std::vector<std::uint8_t>& s, std::initializer_list<double> candidates) {
    double best = 0, bestPower = -1;
    for (double f : candidates) {
        const double w = 2 * std::numbers::pi * f / AudioInput::kSampleRate;
        double a = 0, b = 0;
        for (std::uint8_t v : s) {
            const double next = (v - 128.0) + 2 * std::cos(w) * a - b;
            b = a;
            a = next;
        }
        const double p = a * a + b * b - 2 * std::cos(w) * a * b;
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

class Counter : public Observer {
public:
    void update(std::int32_t) override { ++count; }
    std::atomic<int> count{0};
};

TEST(AudioInputSim, DialToneOnTheLivePairSilenceWithoutAPair) {
    SimLinks links;
    std::string error;
    ASSERT_TRUE(links.start(error)) << error;
    plat::AudioSourceFactory::setSoundCardAllowed(false);
    plat::AudioSourceFactory::setSimulatorPath(links.simulator.audioPath());

    AudioInput input;
    ASSERT_EQ(input.open(), 0);
    Counter counter;
    input.attach(&counter, 1, 0);
    const auto listen = [&](std::uint8_t a, std::uint8_t b) {
        // The input matrix as the host's pair selection leaves it (command 20: primary, secondary relay).
        const std::uint8_t relays[2] = {a, b};
        EXPECT_TRUE(links.analogPbx.send(AnalogPbxComm::kAnalogBoard, 20, 2, relays));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        counter.count = 0;
        input.start();
        for (int i = 0; i < 300 && counter.count < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        input.stop();
        EXPECT_GE(counter.count.load(), 3);
        return input.buffer();
    };

    const std::vector<std::uint8_t> live = listen(4, 5);
    ASSERT_EQ(live.size(), 1024u);
    const double first = strongest(live, {60, 350, 440, 1000});
    EXPECT_TRUE(first == 350 || first == 440) << first;
    EXPECT_GT(input.getPeak(), 30u);

    const std::vector<std::uint8_t> idle = listen(1, 2);
    EXPECT_EQ(strongest(idle, {60, 350, 440, 1000}), 60);
    EXPECT_LE(input.getPeak(), 6u);

    const std::vector<std::uint8_t> none = listen(0, 0);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](std::uint8_t v) { return v == 128; }));
    EXPECT_EQ(input.getLevel(), 0u);
    EXPECT_EQ(input.getPeak(), 0u);

    input.detach(&counter);
    input.close();
    plat::AudioSourceFactory::setSimulatorPath("");
    plat::AudioSourceFactory::setSoundCardAllowed(true);
}

TEST(AudioInputSim, TheSpeakerPlaysExactlyThePairsLineAudio) {
    SimLinks links;
    std::string error;
    ASSERT_TRUE(links.start(error)) << error;
    ASSERT_TRUE(links.simulator.lineModel().parse("tone pair=2-7 freq=900 level=-13\naudio pair=3-4 kind=speech "
                                                  "level=-10\n",
                                                  error))
        << error;
    plat::AudioSourceFactory::setSoundCardAllowed(false);
    plat::AudioSourceFactory::setSimulatorPath(links.simulator.audioPath());

    for (auto [a, b] : {std::pair{2, 7}, std::pair{3, 4}}) {
        SCOPED_TRACE(std::to_string(a) + "-" + std::to_string(b));
        // The pair is selected before the capture connects, so everything heard is that pair's.
        const std::uint8_t relays[2] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
        ASSERT_TRUE(links.analogPbx.send(AnalogPbxComm::kAnalogBoard, 20, 2, relays));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        AudioInput input;
        auto speaker = std::make_shared<plat::RecordingAudioSink>();
        ASSERT_TRUE(speaker->open({plat::AudioFormat::Encoding::Unsigned8, AudioInput::kSampleRate, 1, 300}));
        input.setSpeaker(speaker);
        ASSERT_EQ(input.open(), 0);
        input.start();
        for (int i = 0; i < 500 && speaker->recorded().size() < 6 * 1024; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        input.stop();
        input.close();
        const std::vector<std::uint8_t> played = speaker->recorded();
        ASSERT_GE(played.size(), 6u * 1024u);
        // The simulator's clock runs on across readers; the stream starts at one of its pieces.
        std::vector<std::uint8_t> expected(played.size());
        bool found = false;
        for (std::uint64_t first = 0; first < 40000 * 1024ull && !found; first += 1024) {
            sim::LineAudio::renderPair(links.simulator.lineModel(), a, b, first, expected.data(), 1024);
            if (!std::equal(expected.begin(), expected.begin() + 1024, played.begin())) continue;
            sim::LineAudio::renderPair(links.simulator.lineModel(), a, b, first, expected.data(), expected.size());
            found = true;
        }
        ASSERT_TRUE(found) << "the first buffer played is no piece of the pair's line audio";
        EXPECT_TRUE(played == expected) << "every byte played is the pair's line audio, in order";
    }
    plat::AudioSourceFactory::setSimulatorPath("");
    plat::AudioSourceFactory::setSoundCardAllowed(true);
}

} // namespace
