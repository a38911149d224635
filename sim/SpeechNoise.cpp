#include "sim/SpeechNoise.h"

#include "sim/LineAudio.h"

#include <cmath>
#include <numbers>

namespace sim {

namespace {

// White noise in [-1, 1] from the sample index (splitmix64).
double white(std::uint64_t n) {
    std::uint64_t z = n + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

} // namespace

double SpeechNoise::envelope(std::uint64_t n) {
    const double t = static_cast<double>(n) / LineAudio::kSampleRate;
    // Phrases of about 1.8 s with pauses of about 0.7 s between them.
    if (std::sin(2 * std::numbers::pi * 0.4 * t) < -0.6) return 0;
    const double syllable = std::sin(2 * std::numbers::pi * 3.5 * t);
    return syllable > 0 ? std::sqrt(syllable) : 0.15;
}

double SpeechNoise::sample(std::uint64_t n, double amplitude) {
    // A running mean of four samples keeps the noise below about 2.7 kHz, as a voice band does.
    double sum = 0;
    for (std::uint64_t k = 0; k < 4; ++k)
        sum += white(n + 4 - k);
    return amplitude * envelope(n) * sum / 4;
}

} // namespace sim
