#pragma once
// The board frame: address | command | length (2 bytes, high first) | data | sum, where the sum is the
// total of every byte before it, modulo 256. The same layout runs both ways on both links.

#include <cstddef>
#include <cstdint>

class FrameFormat {
public:
    static constexpr std::size_t kSendBufferSize = 1200;
    static constexpr std::size_t kMaxReceivedLength = 1500;
    static constexpr std::size_t kReceiveBufferSize = 8192;
    // Command, two length bytes and the sum around the address.
    static constexpr std::size_t kOverhead = 4;

    // Largest data a sent frame may carry with an address of the given length (1193 or 1194).
    static constexpr std::size_t maxSendData(std::size_t addressLength) {
        return kSendBufferSize - kOverhead - addressLength;
    }

    static std::uint8_t checksum(const std::uint8_t* bytes, std::size_t count);

    // Builds a frame into out (at least kSendBufferSize bytes). Returns the frame's size, or 0 when the
    // data is too long for the send buffer (nothing is built then).
    static std::size_t build(const std::uint8_t* address, std::size_t addressLength, std::uint8_t command,
                             std::size_t length, const std::uint8_t* data, std::uint8_t* out);

    static std::uint16_t lengthField(const std::uint8_t* frame, std::size_t addressLength) {
        return static_cast<std::uint16_t>(frame[addressLength + 1] << 8 | frame[addressLength + 2]);
    }
};
