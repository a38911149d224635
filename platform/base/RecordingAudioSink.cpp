#include "platform/base/RecordingAudioSink.h"

namespace plat {

bool RecordingAudioSink::open(unsigned sampleRate) {
    if (failOpen) {
        error_ = "no play-back device";
        return false;
    }
    rate_ = sampleRate;
    open_ = true;
    return true;
}

void RecordingAudioSink::write(const std::uint8_t* bytes, std::size_t length) {
    if (!open_) return;
    std::lock_guard lock(mutex_);
    bytes_.insert(bytes_.end(), bytes, bytes + length);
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

} // namespace plat
