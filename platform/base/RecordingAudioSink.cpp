#include "platform/base/RecordingAudioSink.h"

namespace plat {

bool RecordingAudioSink::open(unsigned, unsigned) {
    std::lock_guard lock(mutex_);
    open_ = true;
    return true;
}

void RecordingAudioSink::close() {
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool RecordingAudioSink::isOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::size_t RecordingAudioSink::write(const std::uint8_t* data, std::size_t length) {
    std::lock_guard lock(mutex_);
    if (!open_) return 0;
    played_.insert(played_.end(), data, data + length);
    return length;
}

std::vector<std::uint8_t> RecordingAudioSink::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

} // namespace plat
