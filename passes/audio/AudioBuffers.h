#pragma once
// Waits on the captured line audio: peaks are only taken from buffers recorded after the matrix
// switched to the pair listened to, and a peak window holds at least one buffer, however short the
// (divided) waits are. Each wait is bounded: without a capture the passes go on with a peak of 0.

#include "core/audio/AudioInput.h"
#include "core/model/WorkerThread.h"

#include <cstdint>

class AudioBuffers {
public:
    static constexpr std::uint32_t kLimitMs = 400;

    // The bound of each wait: kLimitMs in the program. Tests whose capture is the simulator's line audio
    // raise it, so that a busy machine that starves the audio for a while does not read as no capture.
    static void setLimitMs(std::uint32_t ms);
    static std::uint32_t limitMs();

    // Until `count` buffers were measured after the mark `since` (AudioInput::buffersMeasured); false when
    // the run was stopped meanwhile.
    static bool await(AudioInput& audio, std::uint64_t since, std::uint64_t count, WorkerThread& worker);
    // Until a buffer whose recording ended after `tick` (plat::tickCount) was measured, so that every
    // buffer the meters measure later began after it (AudioInput::measuredPast); at once when one
    // already was. False when stopped meanwhile.
    static bool awaitEndAfter(AudioInput& audio, std::uint32_t tick, WorkerThread& worker);

private:
    // Wakes on each buffer measured until `done` holds or the bound passes.
    template <typename Done> static bool waitUntil(AudioInput& audio, WorkerThread& worker, Done done);
};
