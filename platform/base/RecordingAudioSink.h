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
    bool open(unsigned sampleRate) override;
    void write(const std::uint8_t* bytes, std::size_t length) override;
    void stop() override;
    void close() override;
    bool isOpen() const override { return open_.load(); }

    std::vector<std::uint8_t> recorded() const;
    unsigned sampleRate() const { return rate_.load(); }
    int stops() const { return stops_.load(); }
    std::atomic<bool> failOpen{false};

private:
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> bytes_;
    std::atomic<bool> open_{false};
    std::atomic<unsigned> rate_{0};
    std::atomic<int> stops_{0};
};

} // namespace plat
