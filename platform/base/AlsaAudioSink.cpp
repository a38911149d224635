#include "platform/base/AlsaAudioSink.h"

#include <alsa/asoundlib.h>

namespace plat {

AlsaAudioSink::~AlsaAudioSink() {
    close();
}

bool AlsaAudioSink::open(unsigned sampleRate, unsigned channels) {
    close();
    std::lock_guard lock(mutex_);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        return false;
    }
    // 300 ms of room: a capture buffer (93 ms) and the jitter of its thread.
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, channels, sampleRate, 1,
                            300000);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    channels_ = channels;
    return true;
}

void AlsaAudioSink::close() {
    std::lock_guard lock(mutex_);
    if (!pcm_) return;
    snd_pcm_drop(static_cast<snd_pcm_t*>(pcm_));
    snd_pcm_close(static_cast<snd_pcm_t*>(pcm_));
    pcm_ = nullptr;
}

bool AlsaAudioSink::isOpen() const {
    std::lock_guard lock(mutex_);
    return pcm_ != nullptr;
}

std::size_t AlsaAudioSink::write(const std::uint8_t* data, std::size_t length) {
    std::lock_guard lock(mutex_);
    auto* pcm = static_cast<snd_pcm_t*>(pcm_);
    if (!pcm || channels_ == 0) return 0;
    std::size_t done = 0;
    for (int attempts = 0; done < length && attempts < 4; ++attempts) {
        const snd_pcm_sframes_t put = snd_pcm_writei(pcm, data + done, (length - done) / channels_);
        if (put == -EAGAIN) break; // full: the rest is dropped
        if (put < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(put), 1) < 0) {
                error_ = snd_strerror(static_cast<int>(put));
                break;
            }
            continue;
        }
        done += static_cast<std::size_t>(put) * channels_;
    }
    return done;
}

} // namespace plat
