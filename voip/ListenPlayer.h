#pragma once
// The listening output of the analyzer: the play-back device opened for µ-law mono at the play
// sample rate (8,000), started with two buffers of silence, fed with the play buffers the capture
// worker hands over, and stopped before it is closed. The worker plays while the screen starts and
// stops: one lock between them. Each start is for one listening, numbered by the screen's count of
// play-buffer resets, and a buffer filled for another listening is refused under that lock: a buffer
// of the stream listened to before a switch never reaches the output, whichever thread switched.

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

    // Opens the device for the listening numbered `listening` and queues the two silent buffers; false
    // when it does not open.
    bool start(std::uint32_t listening);
    // A play buffer the worker filled for the listening numbered `listening`; dropped unless playing
    // for that listening.
    void play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening);
    // Stops the output, then releases the device.
    void stop();
    bool playing() const;

private:
    plat::AudioSink& sink_;
    mutable std::mutex mutex_;
    bool playing_ = false;
    std::uint32_t listening_ = 0;
};

} // namespace voip
