#pragma once
// The host's speaker through ALSA's "default" playback device, 8-bit unsigned PCM, without blocking:
// a full device drops the rest of a buffer rather than hold the capture that feeds it.

#include "platform/base/AudioSink.h"

#include <mutex>

namespace plat {

class AlsaAudioSink : public AudioSink {
public:
    AlsaAudioSink() = default;
    ~AlsaAudioSink() override;

    bool open(unsigned sampleRate, unsigned channels) override;
    void close() override;
    bool isOpen() const override;
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    const char* name() const override { return "ALSA playback"; }

private:
    mutable std::mutex mutex_;
    void* pcm_ = nullptr; // snd_pcm_t*
    unsigned channels_ = 1;
};

} // namespace plat
