/*
 * Plays byte samples (8-bit unsigned or mu-law) on ALSA's default playback device. open sets the
 * format and latency; write pushes as many whole frames as the device takes without blocking; stop
 * and close drop whatever is queued. Every call takes the one mutex, so a write never runs against
 * a close.
 */
#include "platform/base/AlsaAudioSink.h"

#include <alsa/asoundlib.h>

namespace plat {

AlsaAudioSink::~AlsaAudioSink() {
    close();
}

bool AlsaAudioSink::open(const AudioFormat& format) {
    // Called before the lock is taken, because close locks the same non-recursive mutex; a second
    // open thus releases the first device.
    close();
    std::lock_guard lock(mutex_);
    // Refusing zero channels here also keeps write from dividing by zero.
    if (format.channels == 0) {
        error_ = "no channels";
        return false;
    }
    snd_pcm_t* pcm = nullptr;
    int rc = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        return false;
    }
    const snd_pcm_format_t encoding =
        format.encoding == AudioFormat::Encoding::MuLaw ? SND_PCM_FORMAT_MU_LAW : SND_PCM_FORMAT_U8;
    rc = snd_pcm_set_params(pcm, encoding, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels, format.sampleRate, 1,
                            format.bufferMs * 1000u);
    if (rc < 0) {
        error_ = snd_strerror(rc);
        snd_pcm_close(pcm);
        return false;
    }
    pcm_ = pcm;
    channels_ = format.channels;
    return true;
}

std::size_t AlsaAudioSink::write(const std::uint8_t* bytes, std::size_t length) {
    std::lock_guard lock(mutex_);
    auto* pcm = static_cast<snd_pcm_t*>(pcm_);
    if (!pcm) return 0;
    std::size_t done = 0;
    for (int attempts = 0; done < length && attempts < 4; ++attempts) {
        // A frame is channels bytes, one byte per sample: with 2 channels and 1001 bytes, 500
        // frames go and the odd byte is never counted.
        const snd_pcm_sframes_t put = snd_pcm_writei(pcm, bytes + done, (length - done) / channels_);
        if (put == -EAGAIN) break; // full: the rest is dropped
        if (put < 0) {
            // snd_pcm_recover prepares the device again after an underrun or a suspend, and the
            // loop retries; the four-pass limit bounds the retries.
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

void AlsaAudioSink::stop() {
    std::lock_guard lock(mutex_);
    // Drops the queued frames but keeps the device open, unlike close.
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
