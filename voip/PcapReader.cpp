/*
 * Checks a classic PCAP header and then replays its records through one window buffer, which holds
 * the file from a known offset. A spill area after the window holds any header or frame that
 * crosses the window end. position_ is the offset within the window, nextOffset_ is the file
 * offset of the next record, and fileSize_ bounds every read. open must come before load, and load
 * before readRecord or takeWholeRecords. Both readers advance the same cursors, so callers may mix
 * them. Any failure sets nextOffset_ to fileSize_ so that ended() turns true, except the Jumbo
 * case.
 */
#include "voip/PcapReader.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace voip {

namespace {
// Byte-wise assembly, so the result does not depend on host byte order.
std::uint16_t u16le(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
// The prefix shared by every header message; each check appends its own reason.
constexpr const char* kHeaderError = "Error! Invalid PCAP File Header\r\n";
} // namespace

// One allocation sized for the window plus the spill area, so a crossing record never needs
// another buffer.
PcapReader::PcapReader() : window_(kWindowBytes + kSpillBytes) {}

PcapReader::~PcapReader() { close(); }

bool PcapReader::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    // The stream is left at its end so that load can take the size from ftell; a failed seek
    // closes the file, and open then returns false.
    if (file_ && std::fseek(file_, 0, SEEK_END) != 0)
        close();
    fileSize_ = consumed_ = windowLength_ = position_ = nextOffset_ = 0;
    return file_ != nullptr;
}

void PcapReader::close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

void PcapReader::buttonText(const char* text) {
    if (onLoadButtonText)
        onLoadButtonText(text);
}

// Reads at the stream's current position, so callers must keep that position in step with the
// window; true only when every byte arrived.
bool PcapReader::readAt(std::uint8_t* into, std::size_t bytes) {
    return std::fread(into, 1, bytes, file_) == bytes;
}

bool PcapReader::load(std::string& message) {
    fileSize_ = consumed_ = position_ = nextOffset_ = windowLength_ = 0;
    message.clear();
    if (!file_) {
        message = "Error! Unable to open the PCAP input file";
        return false;
    }
    // A folder (or a device) opens as a stream too, but holds no records: say what was chosen.
    struct stat info {};
    // When fstat itself fails, the code falls through to the size checks instead of refusing the
    // file.
    if (fstat(fileno(file_), &info) == 0 && !S_ISREG(info.st_mode)) {
        message = S_ISDIR(info.st_mode) ? "Error! Unable to open the PCAP input file\r\nThe path chosen is a folder."
                                        : "Error! Unable to open the PCAP input file\r\nThe path chosen is not a file.";
        return false;
    }
    // The size is the position at the end; a failed stream (-1) or a file beyond 4 GiB is no file we read.
    const long end = std::ftell(file_);
    // Also catches ftell's -1, which is less than 24.
    if (end < 24) {
        message = std::string(kHeaderError) + "PCAP File Header too small.";
        return false;
    }
    if (end > 0xFFFFFFFFL) {
        message = std::string(kHeaderError) + "PCAP File too large.";
        return false;
    }
    std::uint8_t h[24];
    // Only the 24 header bytes are read here; any shortfall reports the header as too small.
    if (std::fseek(file_, 0, SEEK_SET) != 0 || !readAt(h, sizeof h)) {
        message = std::string(kHeaderError) + "PCAP File Header too small.";
        return false;
    }
    if (u32le(h) != 0xA1B2C3D4)
        message = std::string(kHeaderError) + "Magic Number incorrect";
    else if (u16le(h + 4) != 2)
        message = std::string(kHeaderError) + "Unsupported Major Version\r\nVersion 2.4 Supported";
    else if (u16le(h + 6) != 4)
        message = std::string(kHeaderError) + "Unsupported Minor Version\r\nVersion 2.4 Supported";
    else if (u32le(h + 20) != 1)
        message = std::string(kHeaderError) + "Unsupported Network Type\r\nNetwork Type 1 Supported";
    if (!message.empty())
        return false;
    // Set only after every check passes, so a failed load leaves fileSize_ 0 and ended() true.
    fileSize_ = static_cast<std::uint32_t>(end);
    consumed_ = 24;
    buttonText("!!LOADING!!");
    // Window byte 0 is file byte 0, so the first record starts at window offset 24, the same as
    // its file offset.
    std::fseek(file_, 0, SEEK_SET);
    loadWindow(std::min(fileSize_, kWindowBytes));
    position_ = 24;
    nextOffset_ = 24;
    buttonText("Stop File");
    return true;
}

void PcapReader::loadWindow(std::uint32_t bytes) {
    const std::size_t got = std::fread(window_.data(), 1, bytes, file_);
    windowLength_ = static_cast<std::uint32_t>(got);
}

PcapReader::Step PcapReader::readRecord(std::uint8_t* receiveBuffer, std::uint32_t& delivered,
                                        std::uint32_t packetNumber, std::string& message) {
    delivered = 0;
    if (ended())
        return Step::End;
    char text[200];
    const std::uint32_t remaining = fileSize_ - nextOffset_;
    // The check on position_ keeps the header pointer from starting past the bytes that were
    // loaded.
    if (remaining < 16 || position_ > windowLength_) {
        std::snprintf(text, sizeof text, "Error! Invalid PCAP File Packet\r\nThe file is cut short in packet %u",
                      packetNumber);
        message = text;
        nextOffset_ = fileSize_;
        return Step::CutShort;
    }
    // Bytes beyond the loaded window that the spill area holds for this record.
    std::uint32_t spilled = 0;
    bool refill = false;
    // The header crosses the window end: the missing bytes are read into the spill area. For
    // example, with position_ 681,850 and windowLength_ 681,856, 10 bytes are read there.
    if (position_ + 16 > windowLength_) {
        spilled = position_ + 16 - windowLength_;
        if (!readAt(window_.data() + windowLength_, spilled)) {
            message = "Error! Invalid PCAP File Packet\r\nThe file could not be read";
            nextOffset_ = fileSize_;
            return Step::CutShort;
        }
        refill = true;
    }
    const std::uint8_t* h = window_.data() + position_;
    // Delivered as a capture record: the same fields behind the driver's longer header.
    CaptureRecordHeader header = recordHeader(h);
    // Replaces the 16-byte PCAP header length with the capture-record length written into the
    // receive buffer.
    header.headerLength = kRecordHeaderBytes;
    position_ += 16;
    consumed_ += 16;
    nextOffset_ += 16;
    const std::uint32_t caplen = header.capturedLength;
    if (caplen > kReceiveBufferBytes - kRecordHeaderBytes) {
        std::snprintf(text, sizeof text,
                      "Error! Invalid PCAP File Packet\r\nPacket Number: %u\r\nPacket Length reported: %u",
                      packetNumber, caplen);
        message = text;
        nextOffset_ = fileSize_;
        return Step::Oversize;
    }
    // nextOffset_ already points past the header here, so this compares the frame with the bytes
    // the file still holds.
    if (caplen > fileSize_ - nextOffset_) {
        std::snprintf(text, sizeof text,
                      "Error! Invalid PCAP File Packet\r\nThe file is cut short in packet %u\r\n"
                      "Packet Length reported: %u",
                      packetNumber, caplen);
        message = text;
        nextOffset_ = fileSize_;
        return Step::CutShort;
    }
    // Bytes of this record already in the window (and spill area) after the header.
    const std::uint32_t held = windowLength_ + spilled - position_;
    if (caplen > held) {
        if (caplen > kLargestCrossingRecord) {
            std::snprintf(text, sizeof text,
                          "Error! Invalid PCAP File Packet\r\nJumbo Frames larger than %ubytes not supported\r\n"
                          "Packet Number: %u\r\nPacket Length reported: %u",
                          1522u, packetNumber, caplen);
            message = text;
            return Step::Jumbo;
        }
        // Appends the rest of the frame right after the spilled bytes, so the record lies
        // contiguous from position_.
        if (!readAt(window_.data() + windowLength_ + spilled, caplen - held)) {
            message = "Error! Invalid PCAP File Packet\r\nThe file could not be read";
            nextOffset_ = fileSize_;
            return Step::CutShort;
        }
        refill = true;
    }
    writeRecordHeader(receiveBuffer, header);
    std::memcpy(receiveBuffer + kRecordHeaderBytes, window_.data() + position_, caplen);
    position_ += caplen;
    consumed_ += caplen;
    nextOffset_ += caplen;
    // For example, caplen 62 gives 81 & ~3 = 80.
    delivered = (caplen + 19) & ~3u;
    // Spill reads leave the stream exactly at the next record, so the window is reloaded from
    // there and position_ starts again at 0.
    if (refill && nextOffset_ < fileSize_) {
        // The file stands at the next record: the spill reads ended exactly there.
        consumed_ = 0;
        buttonText("!!LOADING!!");
        loadWindow(std::min(fileSize_ - nextOffset_, kWindowBytes));
        position_ = 0;
        buttonText("Stop File");
    }
    return Step::Record;
}

std::span<const std::uint8_t> PcapReader::takeWholeRecords(std::size_t maxBytes) {
    // Locals, written back once: the loop runs for thousands of records.
    const std::uint32_t start = position_;
    std::uint32_t at = position_, next = nextOffset_;
    // The window limit, capped by the file's remaining bytes mapped into window offsets. For
    // example, with fileSize_ 1000, next 900 and at 500, the limit is 600.
    const std::uint32_t end = std::min<std::uint32_t>(windowLength_, fileSize_ - std::min(fileSize_, next) + at);
    // The sums are widened to size_t so that a large caplen cannot wrap around and pass the
    // bounds.
    while (std::size_t{at} + 16 <= end) {
        // Only a record that the window and the file hold whole and that readRecord would take as it
        // is: no larger than the receive buffer's records.
        const std::uint32_t caplen = u32le(window_.data() + at + 8);
        if (caplen > kReceiveBufferBytes - kRecordHeaderBytes || std::size_t{at} + 16 + caplen > end ||
            std::size_t{at} + 16 + caplen - start > maxBytes)
            break;
        at += 16 + caplen;
        next += 16 + caplen;
    }
    // All records taken lie in the window, so the three cursors advance by the same byte count.
    consumed_ += at - start;
    position_ = at;
    nextOffset_ = next;
    return {window_.data() + start, at - start};
}

} // namespace voip
