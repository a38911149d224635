#include "sim/LineAudio.h"

#include <algorithm>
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

void LineAudio::renderPair(const LineModel& line, int wireA, int wireB, std::uint64_t first,
                           std::uint8_t* out, std::size_t length) {
    std::vector<Partial> partials;
    if (wireA != 0 && wireB != 0 && wireA != wireB) {
        if (std::abs(line.pair(wireA, wireB).vdc) >= 20) {
            partials.push_back({350, 20});
            partials.push_back({440, 20});
        } else {
            partials.push_back({60, 5});
        }
        for (const Tone& t : line.tones())
            if ((t.wireA == wireA && t.wireB == wireB) || (t.wireA == wireB && t.wireB == wireA))
                partials.push_back({t.freq, 40 * std::pow(10.0, (t.level + 13) / 20)});
    }
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(first + i) / kSampleRate;
        double v = 128;
        for (const Partial& p : partials)
            v += p.amplitude * std::sin(2 * std::numbers::pi * p.freq * t);
        out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
}

void LineAudio::render(std::uint8_t* out, std::size_t length) {
    const Board::Bytes relays = board_.state(20);
    // Relays 1-8 are the line's wires 1-8 on both sides of the matrix; others carry no line audio.
    const auto wire = [](std::uint8_t relay) { return relay >= 1 && relay <= 8 ? relay : 0; };
    const int a = relays.size() >= 2 ? wire(relays[0]) : 0;
    const int b = relays.size() >= 2 ? wire(relays[1]) : 0;
    renderPair(line_, a, b, clock_, out, length);
    clock_ += length;
}

} // namespace sim
