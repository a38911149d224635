// The audio input fed by the simulator's line audio: dial tone on the live pair, silence when no pair
// is selected.
#include "SimLinkFixture.h"

#include "core/audio/AudioInput.h"
#include "core/model/Observer.h"

#include "platform/base/AudioSourceFactory.h"
#include "platform/base/RecordingAudioSink.h"
#include "sim/LineAudio.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
        // w is the candidate frequency in radians per sample at the input's sample rate.
        const double w = 2 * std::numbers::pi * f / AudioInput::kSampleRate;
        double a = 0, b = 0;
        for (std::uint8_t v : s) {
            // Samples are unsigned 8-bit centred on 128, so subtracting 128 removes the DC offset
            // before the Goertzel recurrence.
            const double next = (v - 128.0) + 2 * std::cos(w) * a - b;
            b = a;
            a = next;
        }
        // This is the squared magnitude at the candidate frequency, taken from the last two
        // recurrence values.
        const double p = a * a + b * b - 2 * std::cos(w) * a * b;
        // bestPower starts at -1, so the first candidate wins when every power is zero. On an
        // all-128 buffer the result would be 60.
        if (p > bestPower) {
            bestPower = p;
            best = f;
        }
    }
    return best;
}

// Counts observer updates. The count is atomic because the test reads and resets it while the
// running input may be notifying.
class Counter : public Observer {
public:
    void update(std::int32_t) override { ++count; }
    std::atomic<int> count{0};
};

TEST(AudioInputSim, DialToneOnTheLivePairSilenceWithoutAPair) {
    SimLinks links;
    std::string error;
    ASSERT_TRUE(links.start(error)) << error;
    // Both settings are static and would carry over into later tests, so the end of the test
    // restores them. Input then comes from the simulator's audio path and not from a sound card.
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
        // Capture starts only after the simulator shows both relays set, so the buffer holds that
        // pair's audio.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return links.simulator.analogInstruments().relays() == std::array<std::uint8_t, 2>{a, b};
        }));
        // The count is reset before each start, so the three updates counted here belong to this
        // capture. buffer() then returns the latest 1,024 samples.
        counter.count = 0;
        input.start();
        EXPECT_TRUE(testsupport::waitUntil([&] { return counter.count >= 3; }));
        input.stop();
        EXPECT_GE(counter.count.load(), 3);
        return input.buffer();
    };

    const std::vector<std::uint8_t> live = listen(4, 5);
    ASSERT_EQ(live.size(), 1024u);
    const double first = strongest(live, {60, 350, 440, 1000});
    // Dial tone contains both 350 and 440 Hz, and either may measure strongest.
    EXPECT_TRUE(first == 350 || first == 440) << first;
    EXPECT_GT(input.getPeak(), 30u);

    const std::vector<std::uint8_t> idle = listen(1, 2);
    // Pair 1-2 carries only the noise floor: the 60 Hz candidate dominates and the peak stays
    // small.
    EXPECT_EQ(strongest(idle, {60, 350, 440, 1000}), 60);
    EXPECT_LE(input.getPeak(), 6u);

    const std::vector<std::uint8_t> none = listen(0, 0);
    // With no pair selected, every sample sits at midscale 128, and both level and peak read zero.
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
    // Adds a 900 Hz tone on 2-7 and speech on 3-4 to the line model, so each pair in the loop has
    // distinct audio.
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
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return links.simulator.analogInstruments().relays() == std::array<std::uint8_t, 2>{relays[0], relays[1]};
        }));
        // Each pair gets a fresh input and recording sink, so nothing recorded for one pair
        // carries into the next.
        AudioInput input;
        auto speaker = std::make_shared<plat::RecordingAudioSink>();
        // The sink takes the input's own format: unsigned 8-bit, mono, at the input's sample rate.
        ASSERT_TRUE(speaker->open({plat::AudioFormat::Encoding::Unsigned8, AudioInput::kSampleRate, 1, 300}));
        input.setSpeaker(speaker);
        ASSERT_EQ(input.open(), 0);
        input.start();
        // Records at least six 1,024-sample buffers, so several consecutive pieces can be checked
        // against each other.
        EXPECT_TRUE(testsupport::waitUntil([&] { return speaker->recorded().size() >= 6 * 1024; }));
        input.stop();
        input.close();
        const std::vector<std::uint8_t> played = speaker->recorded();
        ASSERT_GE(played.size(), 6u * 1024u);
        // The simulator's clock runs on across readers: the stream starts at one of its pieces. Every
        // buffer played is the pair's line audio, each the piece after the one before, but for whole
        // buffers a held-up reader lost as a sound card's ring loses them.
        std::vector<std::uint8_t> piece(1024);
        std::uint64_t next = 0, skipped = 0;
        for (std::size_t at = 0; at + piece.size() <= played.size(); at += piece.size()) {
            // The first buffer is searched over the first 40,000 pieces of simulator time. Each
            // later buffer is searched within 1,000 pieces after the one that matched before it.
            const std::uint64_t from = next, to = at == 0 ? 40000 * 1024ull : next + 1000 * 1024ull;
            bool found = false;
            // Candidates step by 1,024 samples, so only pieces aligned to buffer boundaries can
            // match.
            for (std::uint64_t first = from; first < to && !found; first += 1024) {
                // Renders the pair's line audio starting at absolute sample `first`, the same
                // audio the simulator's clock would have produced at that point.
                sim::LineAudio::renderPair(links.simulator.lineModel(), a, b, first, piece.data(), piece.size());
                if (!std::equal(piece.begin(), piece.end(), played.begin() + static_cast<std::ptrdiff_t>(at)))
                    continue;
                // Counts whole pieces lost between matches. If next is 5 × 1024 and the match is
                // at 7 × 1024, skipped grows by 2 and next becomes 8 × 1024.
                if (at > 0) skipped += (first - next) / 1024;
                next = first + 1024;
                found = true;
            }
            ASSERT_TRUE(found) << "buffer " << at / 1024 << " played is no later piece of the pair's line audio";
        }
        EXPECT_LE(skipped, played.size() / 1024) << "buffers lost";
    }
    plat::AudioSourceFactory::setSimulatorPath("");
    plat::AudioSourceFactory::setSoundCardAllowed(true);
}

} // namespace
