#pragma once
// A play-back device that keeps every byte written while it is open, for tests and for hosts without
// sound. `failOpen` makes open() fail, as a missing sound card does.

#include "platform/base/AudioSink.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace plat {

class RecordingAudioSink : public AudioSink {
public:
    bool open(const AudioFormat& format) override;
    std::size_t write(const std::uint8_t* bytes, std::size_t length) override;
    void stop() override;
    void close() override;
    bool isOpen() const override { return open_.load(); }

    // Everything played so far, the format of the last open and how often a play was stopped.
    std::vector<std::uint8_t> recorded() const;
    AudioFormat format() const;
    unsigned sampleRate() const { return format().sampleRate; }
    int stops() const { return stops_.load(); }
    std::atomic<bool> failOpen{false};

private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> bytes_;
    AudioFormat format_;
    std::atomic<bool> open_{false};
    std::atomic<int> stops_{0};
};

} // namespace plat
