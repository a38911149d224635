/*
 * Bounds waits on measured audio buffers. The limit sits in an atomic so another thread can change
 * it while passes run. Both public waits share one loop and differ only in the condition they
 * test.
 */
#include "passes/audio/AudioBuffers.h"

#include "platform/base/Tick.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> audioWaitLimitMs{AudioBuffers::kLimitMs};
} // namespace

void AudioBuffers::setLimitMs(std::uint32_t ms) { audioWaitLimitMs.store(ms); }

std::uint32_t AudioBuffers::limitMs() { return audioWaitLimitMs.load(); }

template <typename Done> bool AudioBuffers::waitUntil(AudioInput& audio, WorkerThread& worker, Done done) {
    // The bound is read once, so a change made mid-wait applies to the next wait.
    const std::uint32_t bound = limitMs();
    const std::uint32_t start = plat::tickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time correct across a wrap of the tick counter.
        const std::uint32_t waited = plat::tickCount() - start;
        if (waited >= bound) break;
        // A zero from waitForMeasured ends the wait with false at once.
        if (audio.waitForMeasured(worker.stopEvent(), bound - waited) == 0) return false;
    }
    // Running out of time still returns true unless a stop was requested, so a missing capture
    // does not abort the pass.
    return !worker.shouldStop(0);
}

bool AudioBuffers::await(AudioInput& audio, std::uint64_t since, std::uint64_t count, WorkerThread& worker) {
    return waitUntil(audio, worker, [&] { return audio.buffersMeasured() >= since + count; });
}

bool AudioBuffers::awaitEndAfter(AudioInput& audio, std::uint32_t tick, WorkerThread& worker) {
    return waitUntil(audio, worker, [&] { return audio.measuredPast(tick); });
}
