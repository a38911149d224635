/*
 * Drives the shared audio sink under one mutex: start reopens it and queues silence, play forwards
 * buffers of the current listening, and stop halts and closes it.
 */
#include "voip/ListenPlayer.h"

#include <array>

namespace voip {

bool ListenPlayer::start(std::uint32_t listening) {
    std::lock_guard lock(mutex_);
    // A restart halts and closes the running output first, so the device is always opened fresh.
    if (playing_) {
        sink_.stop();
        sink_.close();
        playing_ = false;
    }
    if (!sink_.open({plat::AudioFormat::Encoding::MuLaw, kSampleRate, 1, kBufferMs})) return false;
    static const auto silence = [] {
        std::array<std::uint8_t, kSilenceBytes> s;
        s.fill(kSilence);
        return s;
    }();
    // Two writes of 8,000 one-byte samples at 8,000 a second queue two seconds of silence.
    sink_.write(silence.data(), silence.size());
    sink_.write(silence.data(), silence.size());
    playing_ = true;
    listening_ = listening;
    return true;
}

void ListenPlayer::play(const std::uint8_t* bytes, std::size_t length, std::uint32_t listening) {
    std::lock_guard lock(mutex_);
    if (playing_ && listening == listening_) sink_.write(bytes, length);
}

void ListenPlayer::stop() {
    std::lock_guard lock(mutex_);
    if (!playing_) return;
    sink_.stop();
    sink_.close();
    playing_ = false;
}

bool ListenPlayer::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

} // namespace voip
