/*
 * Checks the 8-bit line audio the simulator renders for a wire pair, centred on 128: dial tone on
 * the pair the scenario gives -48 V, a low hum on other pairs, silence with no pair, and scenario
 * speech and silence records. A Goertzel helper measures the power at one frequency, so a test can
 * tell which tones are present. The static renderPair takes a LineModel, two wires and a start
 * offset, while the instance render follows the relays set on an AnalogBoard through
 * AnalogInstruments.
 */
#include "sim/AnalogBoard.h"
#include "sim/LineAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Goertzel power of one frequency, relative to the signal's length.
double power(const std::vector<std::uint8_t>& s, double freq) {
    // Angular step per sample for the wanted frequency, so the recurrence below resonates at
    // exactly that frequency.
    const double w = 2 * std::numbers::pi * freq / sim::LineAudio::kSampleRate;
    double a = 0, b = 0;
    for (std::uint8_t v : s) {
        // The recurrence runs on the sample minus 128, so the unsigned midpoint counts as zero and
        // a flat buffer gives no power.
        const double next = (v - 128.0) + 2 * std::cos(w) * a - b;
        b = a;
        a = next;
    }
    // Dividing by the squared length lets a steady tone read about the same power whether the
    // buffer holds 4096 samples or three seconds of them.
    return (a * a + b * b - 2 * std::cos(w) * a * b) / (s.size() * s.size());
}

TEST(LineAudio, DialToneOnTheLivePairHumElsewhereSilenceWithoutAPair) {
    sim::LineModel line;
    std::string error;
    // The second record gives 4-5 the -48 V that the dial-tone checks below rely on.
    ASSERT_TRUE(line.parse("pair *-* vdc=0\npair 4-5 vdc=-48\n", error)) << error;
    std::vector<std::uint8_t> s(4096);

    // The fourth argument is the starting sample; dial tone should show power at 350 and 440, none
    // at 1000, and a peak about 40 above the midpoint.
    sim::LineAudio::renderPair(line, 4, 5, 0, s.data(), s.size());
    EXPECT_GT(power(s, 350), 50.0);
    EXPECT_GT(power(s, 440), 50.0);
    EXPECT_LT(power(s, 1000), 1.0);
    EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 168, 2);

    // Pair 1-2 has no voltage, so only a 60 Hz hum remains, peaking just 5 above the 128 midpoint.
    sim::LineAudio::renderPair(line, 1, 2, 0, s.data(), s.size());
    EXPECT_GT(power(s, 60), 3.0);
    EXPECT_LT(power(s, 440), 0.1);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 133);

    // Wires 0 and 0 select no pair, so every sample stays at the midpoint.
    sim::LineAudio::renderPair(line, 0, 0, 0, s.data(), s.size());
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::uint8_t v) { return v == 128; }));
}

TEST(LineAudio, FollowsTheBoardsSelectedRelays) {
    sim::AnalogBoard board;
    sim::LineModel line;
    std::string error;
    ASSERT_TRUE(line.parse("pair 4-5 vdc=-48\n", error));
    sim::AnalogInstruments instruments(board, line);
    instruments.install();
    sim::LineAudio audio(instruments, line);
    std::vector<std::uint8_t> s(1024);
    // Command 20 with bytes 4 and 5 selects those relays; the next render follows them and carries
    // the dial tone, well above 150.
    ASSERT_TRUE(board.handle(20, sim::Board::Bytes{4, 5}));
    audio.render(s.data(), s.size());
    EXPECT_GT(*std::max_element(s.begin(), s.end()), 150);
    // Selecting 0 and 0 drops the pair, and the render falls to flat 128.
    ASSERT_TRUE(board.handle(20, sim::Board::Bytes{0, 0}));
    audio.render(s.data(), s.size());
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 128);
}

TEST(LineAudio, SpeechComesAndGoesAndSilenceIsQuiet) {
    sim::LineModel line;
    std::string error;
    // Speech goes on 2-3; 4-5 gets both a silence record and a tone, so the silence check below
    // shows which one wins.
    ASSERT_TRUE(line.parse("pair 4-5 vdc=-48\naudio pair=2-3 kind=speech level=-13\naudio pair=4-5 kind=silence\n"
                           "tone pair=4-5 freq=1000 level=-13\n",
                           error))
        << error;
    // Three seconds of speech: loud syllables, quieter gaps and pauses, never above its peak level and
    // the pair's hum of 5.
    std::vector<std::uint8_t> s(3 * sim::LineAudio::kSampleRate);
    sim::LineAudio::renderPair(line, 2, 3, 0, s.data(), s.size());
    std::vector<int> windowPeaks;
    // Splits the render into 1024-sample windows and keeps each window's largest deviation from
    // 128, so syllables read as high windows and pauses as low ones.
    for (std::size_t at = 0; at + 1024 <= s.size(); at += 1024) {
        int peak = 0;
        for (std::size_t i = at; i < at + 1024; ++i)
            peak = std::max(peak, std::abs(s[i] - 128));
        windowPeaks.push_back(peak);
    }
    EXPECT_LE(*std::max_element(windowPeaks.begin(), windowPeaks.end()), 45);
    EXPECT_GE(*std::max_element(windowPeaks.begin(), windowPeaks.end()), 25) << "a syllable reaches near its peak";
    EXPECT_LE(*std::min_element(windowPeaks.begin(), windowPeaks.end()), 6) << "a pause leaves the pair's hum";
    EXPECT_LT(power(s, 5000), power(s, 500)) << "band-limited as a voice";
    // The same window renders alike, wherever a render starts.
    std::vector<std::uint8_t> again(1024);
    // Starting at sample 2048 must reproduce the full render's samples from that point, so speech
    // depends on sample position, not on where a render call begins.
    sim::LineAudio::renderPair(line, 2, 3, 2048, again.data(), again.size());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), s.begin() + 2048));

    // Silence wins over the live pair's dial tone and the pair's own tone.
    sim::LineAudio::renderPair(line, 5, 4, 0, s.data(), 4096);
    EXPECT_TRUE(std::all_of(s.begin(), s.begin() + 4096, [](std::uint8_t v) { return v == 128; }));

    // An unknown kind, a missing pair and a non-numeric level must each fail to parse.
    for (const char* bad : {"audio pair=1-2 kind=music\n", "audio kind=silence\n", "audio pair=1-2 level=x\n"})
        EXPECT_FALSE(line.parse(bad, error)) << bad;
}

} // namespace
