#include "platform/base/AlsaAudioSource.h"

#include <alsa/asoundlib.h>

namespace plat {

AlsaAudioSource::~AlsaAudioSource() {
    close();
}

bool AlsaAudioSource::open(unsigned sampleRate, unsigned channels) {
    close();
    std::lock_guard lock(mutex_);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_CAPTURE, 0);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        return false;
    }
    // 100 ms of latency: a few capture buffers' worth, so a busy capture thread loses nothing.
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, channels, sampleRate, 1,
                            100000);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    channels_ = channels;
    closing_ = false;
    return true;
}

void AlsaAudioSource::close() {
    closing_ = true;
    std::lock_guard lock(mutex_);
    if (pcm_) {
        snd_pcm_drop(static_cast<snd_pcm_t*>(pcm_.load()));
        snd_pcm_close(static_cast<snd_pcm_t*>(pcm_.load()));
        pcm_ = nullptr;
    }
}

bool AlsaAudioSource::read(std::uint8_t* data, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        if (closing_) return false;
        // One slice at a time under the lock, so close() never frees the device under a read.
        std::lock_guard lock(mutex_);
        snd_pcm_t* pcm = static_cast<snd_pcm_t*>(pcm_.load());
        if (!pcm) return false;
        const snd_pcm_uframes_t frames = (length - done) / channels_;
        if (frames == 0) break;
        // Wait in slices so a close is noticed.
        if (snd_pcm_wait(pcm, 100) == 0) continue;
        const snd_pcm_sframes_t got = snd_pcm_readi(pcm, data + done, frames);
        if (got == -EAGAIN) continue;
        if (got < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(got), 1) < 0) {
                error_ = snd_strerror(static_cast<int>(got));
                return false;
            }
            continue;
        }
        done += static_cast<std::size_t>(got) * channels_;
    }
    return true;
}

} // namespace plat
