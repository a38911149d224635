#pragma once
// Writes a classic PCAP file (little-endian, microseconds, version 2.4, snapshot length 59,000, link
// type 1 Ethernet): the header when opened, then one record per frame. A writer that cannot open its
// file, or fails a write, says so and writes nothing more (there is no fallback file).

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace voip {

class PcapWriter {
public:
    static constexpr std::uint32_t kSnapLength = 59000;

    PcapWriter() = default;
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;

    // Opens (truncating) and writes the 24-byte file header; false on failure.
    bool open(const std::filesystem::path& path);
    // One record: the 16 bytes of the record header, then the frame bytes. False once failed.
    bool write(const std::uint8_t* header16, const std::uint8_t* frame, std::uint32_t capturedLength);
    // Flushes and closes; false when a write or the close failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    bool failed() const { return failed_; }

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace voip
