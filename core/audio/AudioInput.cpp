/*
 * Wraps WaveInCapture as the line-audio source. start() installs onBuffer as the capture thread's
 * callback, which drains every ready slot into newest_ under mutex_, hands the slot back, plays
 * the copy and notifies observers. Readers take the same mutex_ and so see a whole buffer. The
 * speaker has its own lock, so setSpeaker never waits on a copy.
 */
#include "core/audio/AudioInput.h"

#include <algorithm>
#include <cstring>

AudioInput::~AudioInput() {
    capture_.close();
}

int AudioInput::open() {
    // Returns WaveInCapture::open's code: 0 when opened, 2 when no device could be opened.
    return capture_.open(kSampleRate, true);
}

void AudioInput::close(int) {
    capture_.close();
}

void AudioInput::start() {
    resetMeters();
    {
        std::lock_guard lock(mutex_);
        taken_ = 0;
    }
    capture_.setCallback(&AudioInput::onBuffer, this);
    capture_.start();
}

void AudioInput::stop() {
    capture_.stop();
    // Cleared after stop(), which joins the capture thread, so no callback is still running on
    // this object.
    capture_.setCallback(nullptr, nullptr);
}

void AudioInput::resetMeters(int) {
    capture_.clearAverage();
    capture_.clearPeak();
}

void AudioInput::onBuffer(void* context, int) {
    static_cast<AudioInput*>(context)->takeBuffers();
}

// Every ready buffer in the order recorded: copied, handed back at once, then announced. Handing back
// each one (not only the newest) keeps all three slots recording.
void AudioInput::takeBuffers() {
    for (;;) {
        const std::uint8_t* data = nullptr;
        std::size_t length = 0;
        const int slot = capture_.oldestBuffer(&data, &length);
        // Slot numbers are 1-based; 0 means no recorded buffer is left.
        if (slot == 0) return;
        std::array<std::uint8_t, WaveInCapture::kBufferSize> copy{};
        std::size_t copied = 0;
        {
            std::lock_guard lock(mutex_);
            length_ = std::min(length, newest_.size());
            std::memcpy(newest_.data(), data, length_);
            copy = newest_;
            copied = length_;
            ++taken_;
        }
        capture_.releaseBuffer(slot);
        {
            std::lock_guard lock(speakerMutex_);
            if (speaker_) speaker_->write(copy.data(), copied);
        }
        notify(0);
    }
}

std::size_t AudioInput::getBuffer(std::uint8_t* out, std::size_t capacity) const {
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min(capacity, length_);
    if (out && n) std::memcpy(out, newest_.data(), n);
    // Returns the whole length even when capacity cut the copy short, so a caller can tell.
    return length_;
}

std::vector<std::uint8_t> AudioInput::buffer() const {
    std::lock_guard lock(mutex_);
    return std::vector<std::uint8_t>(newest_.begin(), newest_.begin() + static_cast<std::ptrdiff_t>(length_));
}

void AudioInput::setSpeaker(std::shared_ptr<plat::AudioSink> speaker) {
    std::lock_guard lock(speakerMutex_);
    speaker_ = std::move(speaker);
}

std::uint64_t AudioInput::buffersTaken() const {
    std::lock_guard lock(mutex_);
    return taken_;
}
