#pragma once
// The board side of the framed protocol: address | command | length (2, big-endian) | data | sum,
// where the sum is every preceding byte modulo 256. Written from the frame format alone, apart from
// the host's own framing code, so a misreading on one side shows up against the other.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Frame {
    std::string address;
    std::uint8_t command = 0;
    std::vector<std::uint8_t> data;
};

class FrameCodec {
public:
    // The host never sends more than 1196 bytes of frame, so no request carries more data than this.
    static constexpr std::size_t kMaxRequestData = 1194;
    // A frame with an incomplete tail is given up (one byte at a time) after this long without progress.
    static constexpr std::uint32_t kStaleMs = 1000;

    static std::uint8_t sum(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> encode(std::string_view address, std::uint8_t command,
                                            std::span<const std::uint8_t> data);

    // A decoder for frames carrying one of the given addresses (all of the same length).
    explicit FrameCodec(std::vector<std::string> addresses, std::size_t maxData = kMaxRequestData);

    // Appends the bytes and returns every complete, well-formed frame. nowMs is a millisecond clock
    // used only to give up an incomplete frame that stopped growing.
    std::vector<Frame> feed(std::span<const std::uint8_t> bytes, std::uint32_t nowMs);

    std::size_t badSums() const { return badSums_; }
    std::size_t droppedBytes() const { return droppedBytes_; }
    std::size_t pending() const { return buffer_.size() - start_; }

private:
    bool addressAt(std::size_t pos, std::size_t available, bool& partial) const;
    void drop(std::size_t n);

    std::vector<std::string> addresses_;
    std::size_t addressLength_;
    std::size_t maxData_;
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    std::uint32_t lastProgress_ = 0;
    std::size_t badSums_ = 0;
    std::size_t droppedBytes_ = 0;
};

} // namespace sim
