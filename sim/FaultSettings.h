#pragma once
// What a link does to the frames it sends, for testing the host against a noisy or slow line.

#include <cstdint>

namespace sim {

struct FaultSettings {
    double garbleRate = 0.0;      // fraction of sent bytes replaced by or preceded by a random byte
    bool splitBytes = false;      // hand every byte to the line in its own write
    double badSumRate = 0.0;      // fraction of frames sent with a wrong sum
    double unknownCodeRate = 0.0; // fraction of replies preceded by a frame with a code the host refuses
    std::uint32_t delayMs = 0;    // every reply waits this long first
    bool pace = false;            // send and take bytes no faster than 115200 baud (10 bits a byte)
};

} // namespace sim
