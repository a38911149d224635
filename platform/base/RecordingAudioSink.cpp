/*
 * Keeps the written bytes and the last opened format under one mutex, so a test can read
 * recorded() and format() while another thread plays; the open flag and the stop count are atomics
 * read without it.
 */
#include "platform/base/RecordingAudioSink.h"

namespace plat {

bool RecordingAudioSink::open(const AudioFormat& format) {
    if (failOpen) {
        error_ = "no play-back device";
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        format_ = format;
    }
    open_ = true;
    return true;
}

std::size_t RecordingAudioSink::write(const std::uint8_t* bytes, std::size_t length) {
    // Writes to a closed sink are dropped and report zero bytes taken; an open sink takes the
    // whole length.
    if (!open_) return 0;
    std::lock_guard lock(mutex_);
    bytes_.insert(bytes_.end(), bytes, bytes + length);
    return length;
}

void RecordingAudioSink::stop() {
    ++stops_;
}

void RecordingAudioSink::close() {
    open_ = false;
}

std::vector<std::uint8_t> RecordingAudioSink::recorded() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

AudioFormat RecordingAudioSink::format() const {
    std::lock_guard lock(mutex_);
    return format_;
}

} // namespace plat
