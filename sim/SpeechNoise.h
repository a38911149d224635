#pragma once
// Speech-like noise for the line audio: band-limited noise (a running mean of hashed white noise)
// under a syllable envelope of about 3.5 Hz with pauses between phrases, so a level meter sees peaks
// come and go as on a call. A pure function of the sample index: any window renders alike.

#include <cstdint>

namespace sim {

class SpeechNoise {
public:
    // The sample at index n (11,025 Hz) for a peak amplitude, around 0.
    static double sample(std::uint64_t n, double amplitude);
    // The envelope at index n, 0..1 (0 in the pauses).
    static double envelope(std::uint64_t n);
};

} // namespace sim
