#pragma once
// The sound card's play-back device through ALSA: µ-law, mono, non-blocking, with three seconds of
// buffer (the three play buffers of two seconds each find room while the one before plays).

#include "platform/base/AudioSink.h"

#include <mutex>

namespace plat {

class AlsaAudioSink : public AudioSink {
public:
    ~AlsaAudioSink() override;
    bool open(unsigned sampleRate) override;
    void write(const std::uint8_t* bytes, std::size_t length) override;
    void stop() override;
    void close() override;
    bool isOpen() const override;

private:
    mutable std::mutex mutex_;
    void* pcm_ = nullptr;
};

} // namespace plat
