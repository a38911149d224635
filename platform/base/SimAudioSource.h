#pragma once
// Line audio from the board simulator: a Unix stream socket on which the simulator sends the 8-bit
// PCM of the selected pair at 11,025 bytes a second.
//
// When a read's recording ended comes from the line's clock: the simulator starts its clock as it takes
// the connection and sends each piece no sooner than its place in the stream says (the n-th byte n /
// 11,025 s after the start), as the line is when it sends it. So the line's clock started no earlier
// than the connect, and the byte after the ones read so far (the bytes dropped as overrun included)
// is taken no earlier than the connect's tick plus their count at the line's rate: that is a read's
// end, however late the reader gets the bytes.

#include "platform/base/AudioSource.h"

#include <atomic>
#include <mutex>
#include <string>

namespace plat {

class SimAudioSource : public AudioSource {
public:
    static constexpr unsigned kSampleRate = 11025;

    explicit SimAudioSource(std::string path) : path_(std::move(path)) {}
    ~SimAudioSource() override;

    // The simulator sends at 11,025 Hz mono; other settings are refused.
    bool open(unsigned sampleRate, unsigned channels) override;
    void close() override;
    bool isOpen() const override { return fd_.load() >= 0 && !closing_; }
    bool read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) override;
    const char* name() const override { return "simulator line audio"; }

private:
    void dropOverrun(int fd, std::size_t length);

    const std::string path_;
    std::atomic<int> fd_{-1};
    std::atomic<bool> closing_{false};
    std::mutex io_; // held by a read while it uses the descriptor, so close never pulls it away mid-call
    // Under io_: the tick taken before the connect, and the bytes of the stream read or dropped since.
    std::uint32_t connectedAt_ = 0;
    std::uint64_t consumed_ = 0;
};

} // namespace plat
