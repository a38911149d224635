#pragma once
// The line audio the analog board passes to the sound card, as 8-bit unsigned PCM at 11,025 Hz: the
// pair the board's input matrix has connected (command 20: primary and secondary relay). The live pair
// (exchange battery, |vdc| of 20 V or more) carries dial tone, 350 + 440 Hz at about 40 either side of
// 128; any other pair a 60 Hz hum of 5; nothing selected is silence (128). The scenario's tone and
// speech records of the pair add to it (-13 dBm giving an amplitude of 40); a silence record leaves the
// pair without any sound.

#include "sim/AnalogInstruments.h"
#include "sim/LineModel.h"

#include <cstddef>
#include <cstdint>

namespace sim {

class LineAudio {
public:
    static constexpr unsigned kSampleRate = 11025;

    LineAudio(const AnalogInstruments& instruments, const LineModel& line)
        : instruments_(instruments), line_(line) {}

    // The peak amplitude (in steps of the 8-bit sample) of a level in dBm.
    static double amplitudeOf(double dbm);
    // The next length samples (the sample clock runs on across calls).
    void render(std::uint8_t* out, std::size_t length);
    // Samples of a pair from sample index `first` on; wires 0 means nothing selected.
    static void renderPair(const LineModel& line, int wireA, int wireB, std::uint64_t first,
                           std::uint8_t* out, std::size_t length);

private:
    const AnalogInstruments& instruments_;
    const LineModel& line_;
    std::uint64_t clock_ = 0;
};

} // namespace sim
