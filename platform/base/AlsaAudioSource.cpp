#include "platform/base/AlsaAudioSource.h"

#include "platform/base/Tick.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// The card stamps its position on the monotonic clock (the steady clock's), so that a read can say
// when its last sample was recorded. Without it the stamps are left out and the read's end is reckoned
// from now.
void stampOnTheMonotonicClock(snd_pcm_t* pcm) {
    snd_pcm_sw_params_t* params = nullptr;
    if (snd_pcm_sw_params_malloc(&params) < 0) return;
    if (snd_pcm_sw_params_current(pcm, params) == 0 &&
        snd_pcm_sw_params_set_tstamp_mode(pcm, params, SND_PCM_TSTAMP_ENABLE) == 0 &&
        snd_pcm_sw_params_set_tstamp_type(pcm, params, SND_PCM_TSTAMP_TYPE_MONOTONIC) == 0)
        snd_pcm_sw_params(pcm, params);
    snd_pcm_sw_params_free(params);
}

// When the last frame read was recorded: the moment of the card's stamp (now without one) less the
// frames recorded after it by then. Those are the frames waiting to be read at the stamp, or the card's
// delay (the frames waiting and those still in its pipeline) where that is more: the delay is counted
// as of now, so counting it back from an earlier stamp errs early, never late.
std::uint32_t lastFrameTick(snd_pcm_t* pcm, unsigned rate) {
    const Clock::time_point now = Clock::now();
    Clock::time_point at = now;
    snd_pcm_sframes_t after = 0;
    snd_pcm_uframes_t waiting = 0;
    snd_htimestamp_t stamp{};
    if (snd_pcm_htimestamp(pcm, &waiting, &stamp) == 0 && (stamp.tv_sec != 0 || stamp.tv_nsec != 0)) {
        const Clock::time_point stamped{std::chrono::seconds(stamp.tv_sec) +
                                        std::chrono::nanoseconds(stamp.tv_nsec)};
        // A stamp on another clock (a plug-in that does not take the setting) is not used.
        if (stamped <= now && now - stamped < std::chrono::seconds(1)) {
            at = stamped;
            after = static_cast<snd_pcm_sframes_t>(waiting);
        }
    }
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm, &delay) == 0) after = std::max(after, delay);
    const auto recordedSince =
        std::chrono::microseconds(static_cast<std::int64_t>(after) * 1000000 / rate + 1);
    return tickOf(at - recordedSince);
}

} // namespace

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
    stampOnTheMonotonicClock(pcm);
    pcm_ = pcm;
    channels_ = channels;
    rate_ = sampleRate;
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

bool AlsaAudioSource::read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) {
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
        if (done + channels_ > length) endTick = lastFrameTick(pcm, rate_); // the last frame read
    }
    return true;
}

} // namespace plat
