/*
 * Builds outgoing frames and computes their one-byte sum. The sum is added up in 32 bits and only
 * its low byte is kept, so 0xFF plus 0x02 gives 0x01.
 */
#include "core/comm/FrameFormat.h"

#include <cstring>

std::uint8_t FrameFormat::checksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

std::size_t FrameFormat::build(const std::uint8_t* address, std::size_t addressLength, std::uint8_t command,
                               std::size_t length, const std::uint8_t* data, std::uint8_t* out) {
    // With a two-byte address the limit is 1194 data bytes, which fills the 1200-byte buffer
    // exactly: 2 + 3 + 1194 + 1.
    if (length > maxSendData(addressLength) || (length > 0 && !data)) return 0;
    std::memcpy(out, address, addressLength);
    std::size_t at = addressLength;
    out[at++] = command;
    out[at++] = static_cast<std::uint8_t>(length >> 8);
    out[at++] = static_cast<std::uint8_t>(length);
    if (length > 0) std::memcpy(out + at, data, length);
    at += length;
    out[at] = checksum(out, at);
    return at + 1;
}
