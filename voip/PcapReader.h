#pragma once
// Replays a classic PCAP file record by record. The file is checked (little-endian microsecond magic,
// version 2.4, link type 1) and read in windows of 681,856 bytes; a record header or record crossing
// the window end is completed in a spill area after the window (records up to 11,455 bytes), then the
// window is refilled from the next record on. A record is copied into the receive buffer as a capture
// record with header length 20, or the records the window holds whole are handed over in place.
//
// Every read is bounded by what the file holds: a record that the end of the file cuts short is
// reported as such and never copied from stale bytes.

#include "voip/CaptureRecord.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace voip {

class PcapReader {
public:
    static constexpr std::uint32_t kWindowBytes = kReceiveBufferBytes;
    static constexpr std::uint32_t kLargestCrossingRecord = 11455;
    static constexpr std::uint32_t kSpillBytes = 16 + kLargestCrossingRecord;

    enum class Step {
        Record,    // a record is in the receive buffer
        End,       // no record left (or the file was never loaded)
        Jumbo,     // a record crossing the window end is larger than the spill area; message set
        CutShort,  // the file ends inside a record; message set
        Oversize,  // a record larger than the receive buffer; message set
    };

    PcapReader();
    ~PcapReader();
    PcapReader(const PcapReader&) = delete;
    PcapReader& operator=(const PcapReader&) = delete;

    // Opens the file for binary input positioned at its end; false when it cannot be opened.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // Checks the header and loads the first window. On failure returns the message to show and leaves
    // the file size 0, so the next read finds the file ended.
    bool load(std::string& message);

    // Reads the next record into `receiveBuffer` (681,856 bytes) as a capture record and sets
    // `delivered` to (captured length + 19) rounded down to a multiple of 4. `packetNumber` is the
    // number the record would have, for the messages.
    Step readRecord(std::uint8_t* receiveBuffer, std::uint32_t& delivered, std::uint32_t packetNumber,
                    std::string& message);
    // The records after the last one read that the loaded window holds whole, in place, up to
    // `maxBytes` of them: PCAP records one after the other, each its 16-byte header (`recordHeader`)
    // and its frame. The reader moves past them; they stay where they are until the next read. Empty
    // where the next record needs the window refilled or is one that `readRecord` refuses: read it
    // with `readRecord`, which reports it.
    std::span<const std::uint8_t> takeWholeRecords(std::size_t maxBytes);
    // The header of a record that `takeWholeRecords` gave (the frame follows it): little-endian
    // fields, read the same on any host.
    static constexpr std::uint16_t kPcapRecordHeaderBytes = 16;
    static CaptureRecordHeader recordHeader(const std::uint8_t* record) {
        CaptureRecordHeader h;
        h.seconds = u32le(record);
        h.microseconds = u32le(record + 4);
        h.capturedLength = u32le(record + 8);
        h.wireLength = u32le(record + 12);
        h.headerLength = kPcapRecordHeaderBytes;
        return h;
    }

    // Called with "!!LOADING!!" before a window is loaded and "Stop File" after.
    std::function<void(const char*)> onLoadButtonText;

    std::uint32_t fileSize() const { return fileSize_; }
    std::uint32_t nextRecordOffset() const { return nextOffset_; }
    std::uint32_t windowLength() const { return windowLength_; }
    bool ended() const { return !file_ || nextOffset_ >= fileSize_; }

private:
    // A little-endian field of the file.
    static std::uint32_t u32le(const std::uint8_t* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    bool readAt(std::uint8_t* into, std::size_t bytes);
    void loadWindow(std::uint32_t bytes);
    void buttonText(const char* text);

    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> window_;
    std::uint32_t fileSize_ = 0;
    std::uint32_t consumed_ = 0;
    std::uint32_t windowLength_ = 0;
    std::uint32_t position_ = 0;
    std::uint32_t nextOffset_ = 0;
};

} // namespace voip
