#include "passes/audio/AudioBuffers.h"

bool AudioBuffers::await(const AudioInput& audio, std::uint64_t since, std::uint64_t count, WorkerThread& worker) {
    for (std::uint32_t waited = 0; audio.buffersTaken() < since + count && waited < kLimitMs; waited += kPollMs)
        if (worker.shouldStop(kPollMs)) return false;
    return !worker.shouldStop(0);
}
