#pragma once
// Line audio from the board simulator: a Unix stream socket on which the simulator sends the 8-bit
// PCM of the selected pair at 11,025 bytes a second.

#include "platform/base/AudioSource.h"

#include <atomic>
#include <mutex>
#include <string>

namespace plat {

class SimAudioSource : public AudioSource {
public:
    explicit SimAudioSource(std::string path) : path_(std::move(path)) {}
    ~SimAudioSource() override;

    // The simulator sends at 11,025 Hz mono; other settings are refused.
    bool open(unsigned sampleRate, unsigned channels) override;
    void close() override;
    bool isOpen() const override { return fd_.load() >= 0 && !closing_; }
    bool read(std::uint8_t* data, std::size_t length) override;
    const char* name() const override { return "simulator line audio"; }

private:
    void dropOverrun(int fd, std::size_t length);

    const std::string path_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> closing_{false};
    std::mutex io_; // held by a read while it uses the descriptor, so close never pulls it away mid-call
};

} // namespace plat
