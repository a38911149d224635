#pragma once
// The one source of captured line audio: 11,025 Hz mono 8-bit buffers of 1,024 bytes from
// WaveInCapture, one notification (notify(0)) per buffer. Each buffer is copied under this object's
// lock before its slot goes back to the capture, so an observer (also a UI observer, notified later on
// the UI thread) reads a copy that is never being refilled; getBuffer copies the newest one out. The
// copy is also played on the host's speaker when one is set.

#include "core/audio/WaveInCapture.h"
#include "core/model/Observable.h"
#include "platform/base/AudioSink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AudioInput : public Observable {
public:
    static constexpr unsigned kSampleRate = 11025;

    AudioInput() = default;
    ~AudioInput() override;

    // 0 when the capture device opened (11,025 Hz mono).
    virtual int open();
    virtual void close(int arg = 0);
    // Resets the meters, installs the buffer callback and starts capturing.
    virtual void start();
    // Stops capturing and removes the callback.
    virtual void stop();
    // The newest buffer, copied into out (up to capacity bytes); its length (0 before the first).
    virtual std::size_t getBuffer(std::uint8_t* out, std::size_t capacity) const;
    std::vector<std::uint8_t> buffer() const;
    virtual std::uint32_t getLevel() const { return capture_.getAverage(); }
    virtual std::uint32_t getPeak() const { return capture_.getPeak(); }
    virtual void resetMeters(int arg = 0);

    // The host's speaker: every buffer taken is also played there (none: nothing is played).
    void setSpeaker(std::shared_ptr<plat::AudioSink> speaker);

    WaveInCapture& capture() { return capture_; }
    // Buffers taken since start (diagnostics and tests).
    std::uint64_t buffersTaken() const;
    // Buffers the meters measured: a mark after which getPeak() holds only audio recorded later. A
    // buffer taken after resetMeters() may have been measured before it, so peaks wait on this count.
    std::uint64_t buffersMeasured() const { return capture_.buffersMeasured(); }
    // Whether a buffer recorded past `tick` was measured since the start (WaveInCapture::measuredPast):
    // every buffer the meters measure from then on began after `tick`.
    bool measuredPast(std::uint32_t tick) const { return capture_.measuredPast(tick); }
    // Until the meters measure a buffer, `stop` is set or the time-out passes: 1 measured, 0 stopped,
    // -1 time-out. For the one worker that waits on the line audio at a time.
    int waitForMeasured(plat::Event& stop, std::uint32_t timeoutMs) {
        const int woken = plat::Event::waitAny(&stop, &capture_.measuredEvent(), timeoutMs);
        return woken == 0 ? 0 : woken == 1 ? 1 : -1;
    }

private:
    static void onBuffer(void* context, int code);
    void takeBuffers();

    WaveInCapture capture_;
    mutable std::mutex mutex_;
    std::array<std::uint8_t, WaveInCapture::kBufferSize> newest_{};
    std::size_t length_ = 0;
    std::uint64_t taken_ = 0;
    std::mutex speakerMutex_;
    std::shared_ptr<plat::AudioSink> speaker_;
};
