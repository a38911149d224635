#include "passes/audio/AudioBuffers.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> audioWaitLimitMs{AudioBuffers::kLimitMs};
} // namespace

void AudioBuffers::setLimitMs(std::uint32_t ms) { audioWaitLimitMs.store(ms); }

std::uint32_t AudioBuffers::limitMs() { return audioWaitLimitMs.load(); }

bool AudioBuffers::await(const AudioInput& audio, std::uint64_t since, std::uint64_t count, WorkerThread& worker) {
    const std::uint32_t bound = limitMs();
    for (std::uint32_t waited = 0; audio.buffersMeasured() < since + count && waited < bound; waited += kPollMs)
        if (worker.shouldStop(kPollMs)) return false;
    return !worker.shouldStop(0);
}
