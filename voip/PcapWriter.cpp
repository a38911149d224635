/*
 * Writes a little-endian PCAP file: open writes the 24-byte header, write adds one 16-byte record
 * header and then the frame. failed_ stays set after the first error until the next open, so later
 * writes return false and close reports it.
 */
#include "voip/PcapWriter.h"

#include "platform/base/DebugOutput.h"

#include <cstring>

namespace voip {

namespace {
// Stores the value least significant byte first, whatever the host's byte order.
void putU32(std::uint8_t* at, std::uint32_t v) {
    at[0] = v & 0xFF;
    at[1] = (v >> 8) & 0xFF;
    at[2] = (v >> 16) & 0xFF;
    at[3] = v >> 24;
}
} // namespace

PcapWriter::~PcapWriter() { close(); }

bool PcapWriter::open(const std::filesystem::path& path) {
    close();
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        failed_ = true;
        plat::logAlways("PcapWriter", "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::uint8_t header[24] = {};
    putU32(header, 0xA1B2C3D4);
    // The major version 2 and minor version 4 each go in the low byte of a 16-bit field; the other
    // bytes stay zero.
    header[4] = 2;
    header[6] = 4;
    putU32(header + 16, kSnapLength);
    putU32(header + 20, 1);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header)
        failed_ = true;
    return !failed_;
}

bool PcapWriter::write(const std::uint8_t* header16, const std::uint8_t* frame, std::uint32_t capturedLength) {
    if (!file_ || failed_)
        return false;
    // The record header is the driver's: host order, which is the file's little-endian on our targets.
    std::uint8_t header[16];
    std::uint32_t fields[4];
    // Copied into integers in host order, then written out byte by byte as little-endian.
    std::memcpy(fields, header16, 16);
    for (int i = 0; i < 4; ++i)
        putU32(header + 4 * i, fields[i]);
    if (std::fwrite(header, 1, 16, file_) != 16 || std::fwrite(frame, 1, capturedLength, file_) != capturedLength) {
        failed_ = true;
        plat::logAlways("PcapWriter", "write failed: %s", std::strerror(errno));
    }
    return !failed_;
}

bool PcapWriter::close() {
    if (!file_)
        return !failed_;
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

} // namespace voip
