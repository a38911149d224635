#pragma once
// The sound card's play-back device through ALSA ("default"), non-blocking, in the format it is
// opened with.

#include "platform/base/AudioSink.h"

#include <mutex>

namespace plat {

class AlsaAudioSink : public AudioSink {
public:
    ~AlsaAudioSink() override;
    bool open(const AudioFormat& format) override;
    std::size_t write(const std::uint8_t* bytes, std::size_t length) override;
    void stop() override;
    void close() override;
    bool isOpen() const override;

private:
    mutable std::mutex mutex_;
    void* pcm_ = nullptr;
    unsigned channels_ = 0;
};

} // namespace plat
