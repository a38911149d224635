#pragma once
// The capture driver's record layout, which live capture and replay both put into the receive buffer:
// seconds, microseconds, captured length, wire length (u32, host order), header length (u16; the frame
// starts that many bytes after the record start), padding; the next record starts at the next multiple
// of 4 after header length + captured length. The first 16 bytes are exactly a PCAP record header.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace voip {

constexpr std::uint32_t kReceiveBufferBytes = 681856;
constexpr std::uint16_t kRecordHeaderBytes = 20;

struct CaptureRecordHeader {
    std::uint32_t seconds = 0;
    std::uint32_t microseconds = 0;
    std::uint32_t capturedLength = 0;
    std::uint32_t wireLength = 0;
    std::uint16_t headerLength = kRecordHeaderBytes;
};

inline void writeRecordHeader(std::uint8_t* at, const CaptureRecordHeader& h) {
    std::memcpy(at, &h.seconds, 4);
    std::memcpy(at + 4, &h.microseconds, 4);
    std::memcpy(at + 8, &h.capturedLength, 4);
    std::memcpy(at + 12, &h.wireLength, 4);
    std::memcpy(at + 16, &h.headerLength, 2);
    at[18] = at[19] = 0;
}

inline CaptureRecordHeader readRecordHeader(const std::uint8_t* at) {
    CaptureRecordHeader h;
    std::memcpy(&h.seconds, at, 4);
    std::memcpy(&h.microseconds, at + 4, 4);
    std::memcpy(&h.capturedLength, at + 8, 4);
    std::memcpy(&h.wireLength, at + 12, 4);
    std::memcpy(&h.headerLength, at + 16, 2);
    return h;
}

// The offset of the record after one that starts at `offset`.
inline std::size_t nextRecordOffset(std::size_t offset, const CaptureRecordHeader& h) {
    return (offset + h.headerLength + h.capturedLength + 3) & ~std::size_t{3};
}

} // namespace voip
