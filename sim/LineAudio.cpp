/*
 * Renders the sound of one wire pair as unsigned 8-bit samples by summing sine partials and
 * speech-like noise around the midpoint 128. render finds the pair from the input relays and keeps
 * a running sample clock, so successive buffers join without a break.
 */
#include "sim/LineAudio.h"

#include "sim/RelayMap.h"
#include "sim/SpeechNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace sim {

namespace {
struct Partial {
    double freq;
    double amplitude;
};
} // namespace

double LineAudio::amplitudeOf(double dbm) {
    // -13 dBm gives 40, and every 20 dB less divides it by ten, so -33 dBm gives 4.
    return 40 * std::pow(10.0, (dbm + 13) / 20);
}

void LineAudio::renderPair(const LineModel& line, int wireA, int wireB, std::uint64_t first,
                           std::uint8_t* out, std::size_t length) {
    std::vector<Partial> partials;
    double speech = 0; // the peak amplitude of speech-like noise
    const auto onPair = [wireA, wireB](int a, int b) {
        return (a == wireA && b == wireB) || (a == wireB && b == wireA);
    };
    bool silent = false;
    // A silence record on the pair is checked first and removes even the hum and the dial tone.
    for (const LineSound& s : line.sounds())
        if (onPair(s.wireA, s.wireB) && s.kind == "silence") silent = true;
    if (wireA != 0 && wireB != 0 && wireA != wireB && !silent) {
        if (std::abs(line.pair(wireA, wireB).vdc) >= 20) {
            partials.push_back({350, 20});
            partials.push_back({440, 20});
        } else {
            partials.push_back({60, 5});
        }
        for (const Tone& t : line.tones())
            if (onPair(t.wireA, t.wireB)) partials.push_back({t.freq, amplitudeOf(t.level)});
        // Several speech records add their amplitudes into one noise source.
        for (const LineSound& s : line.sounds())
            if (onPair(s.wireA, s.wireB) && s.kind == "speech") speech += amplitudeOf(s.level);
    }
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(first + i) / kSampleRate;
        double v = 128;
        for (const Partial& p : partials)
            v += p.amplitude * std::sin(2 * std::numbers::pi * p.freq * t);
        if (speech > 0) v += SpeechNoise::sample(first + i, speech);
        // Two dial-tone partials of 20 peak at 168; louder sums are clipped to 0-255.
        out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
}

void LineAudio::render(std::uint8_t* out, std::size_t length) {
    const std::array<std::uint8_t, 2> relays = instruments_.relays();
    // Relays that do not map to wires, or wires outside 1-8, leave both at 0, which renderPair
    // plays as silence.
    int a = 0, b = 0;
    // Only the line's wires 1-8 carry line audio.
    if (!relaysToWires(relays[0], relays[1], a, b) || a < 1 || a > 8 || b < 1 || b > 8)
        a = b = 0;
    renderPair(line_, a, b, clock_, out, length);
    clock_ += length;
}

} // namespace sim
