#pragma once
// A playback end that keeps every byte it is given (tests and demonstrations without a sound card).

#include "platform/base/AudioSink.h"

#include <mutex>
#include <vector>

namespace plat {

class RecordingAudioSink : public AudioSink {
public:
    bool open(unsigned, unsigned) override;
    void close() override;
    bool isOpen() const override;
    std::size_t write(const std::uint8_t* data, std::size_t length) override;
    const char* name() const override { return "recording"; }
    // Everything played so far.
    std::vector<std::uint8_t> played() const;

private:
    mutable std::mutex mutex_;
    bool open_ = false;
    std::vector<std::uint8_t> played_;
};

} // namespace plat
