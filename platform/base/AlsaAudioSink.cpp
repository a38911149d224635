#include "platform/base/AlsaAudioSink.h"

#include <alsa/asoundlib.h>

namespace plat {

namespace {

constexpr unsigned kLatencyUs = 3000000;

} // namespace

AlsaAudioSink::~AlsaAudioSink() {
    close();
}

bool AlsaAudioSink::open(unsigned sampleRate) {
    close();
    std::lock_guard lock(mutex_);
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        return false;
    }
    rc = snd_pcm_set_params(pcm, SND_PCM_FORMAT_MU_LAW, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sampleRate, 1, kLatencyUs);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    return true;
}

void AlsaAudioSink::write(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    auto* pcm = static_cast<snd_pcm_t*>(pcm_);
    if (!pcm) return;
    while (length > 0) {
        const snd_pcm_sframes_t done = snd_pcm_writei(pcm, bytes, length);
        if (done == -EAGAIN) return; // no room: the rest is dropped
        if (done < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(done), 1) < 0) return;
            continue;
        }
        bytes += done;
        length -= static_cast<std::size_t>(done);
    }
}

void AlsaAudioSink::stop() {
    std::lock_guard lock(mutex_);
    if (pcm_) snd_pcm_drop(static_cast<snd_pcm_t*>(pcm_));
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

} // namespace plat
