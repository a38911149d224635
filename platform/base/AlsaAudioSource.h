#pragma once
// Line audio from the sound card through ALSA's "default" capture device, 8-bit unsigned PCM. A read's
// end comes from the card: the time it stamped on its position (the monotonic clock, the tick's), less
// the frames it recorded after the last one read and those still in its own pipeline (its delay).

#include "platform/base/AudioSource.h"

#include <atomic>
#include <mutex>

namespace plat {

class AlsaAudioSource : public AudioSource {
public:
    AlsaAudioSource() = default;
    ~AlsaAudioSource() override;

    bool open(unsigned sampleRate, unsigned channels) override;
    void close() override;
    bool isOpen() const override { return pcm_ != nullptr && !closing_; }
    bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) override;
    const char* name() const override { return "ALSA"; }

private:
    std::mutex mutex_;
    std::atomic<void*> pcm_{nullptr}; // snd_pcm_t*
    unsigned channels_ = 1;
    unsigned rate_ = 11025;
    std::atomic<bool> closing_{false};
};

} // namespace plat
