#pragma once
// The listening output of the analyzer: the play-back device opened for µ-law mono at the play
// sample rate (8,000), started with two buffers of silence, fed with the play buffers the capture
// worker hands over, and stopped before it is closed. The worker plays while the screen starts and
// stops: one lock between them.

#include "platform/base/AudioSink.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace voip {

class ListenPlayer {
public:
    static constexpr unsigned kSampleRate = 8000;
    // Three seconds of room: the three play buffers of two seconds each find it while the one before plays.
    static constexpr unsigned kBufferMs = 3000;
    static constexpr std::size_t kSilenceBytes = 8000;
    // µ-law's code for a zero sample.
    static constexpr std::uint8_t kSilence = 0xFF;

    explicit ListenPlayer(plat::AudioSink& sink) : sink_(sink) {}

    // Opens the device and queues the two silent buffers; false when it does not open.
    bool start();
    // A play buffer from the worker; dropped unless playing.
    void play(const std::uint8_t* bytes, std::size_t length);
    // Stops the output, then releases the device.
    void stop();
    bool playing() const;

private:
    plat::AudioSink& sink_;
    mutable std::mutex mutex_;
    bool playing_ = false;
};

} // namespace voip
