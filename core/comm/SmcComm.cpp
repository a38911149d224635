/*
 * The link to the SMC board sends its frames with the address "SM". A received frame must carry
 * the same address, and its length must be within both the frame limit and the largest reply of
 * its code's parser. Every frame sent, heard or garbled is reported to answering_, which tracks
 * whether the board answers.
 */
#include "core/comm/SmcComm.h"

namespace {
const std::uint8_t kSmcAddress[2] = {'S', 'M'};
} // namespace

SmcComm::SmcComm() {
    port_ = kPort;
    baud_ = 115200;
    byteSize_ = 8;
    parity_ = 0;
    stopBits_ = 0;
    replies_.ignore(62); // accepted, nothing stored
    replies_.ignore(63);
}

SmcComm::~SmcComm() {
    close();
}

SmcComm& SmcComm::instance() {
    static SmcComm link;
    return link;
}

void SmcComm::close() {
    FramedComm::close();
    answering_.restart();
}

bool SmcComm::send(std::uint8_t command, std::size_t length, const std::uint8_t* data) {
    const bool sent = sendFrame(kSmcAddress, command, length, data);
    // Only a frame that actually went out counts as sent.
    if (sent) answering_.sent();
    return sent;
}

bool SmcComm::isValidFrame(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length) const {
    return frame[0] == kSmcAddress[0] && frame[1] == kSmcAddress[1] &&
           length <= FrameFormat::kMaxReceivedLength && length <= replies_.largestReply(command);
}

bool SmcComm::dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                       const std::uint8_t* data) {
    if (!isValidFrame(frame, command, length)) return false;
    // Any checked SM frame counts as heard before its parser is asked, even one whose code has no
    // parser and is then refused.
    answering_.heard();
    return replies_.parse(command, length, data) != 0;
}

void SmcComm::garbled(const std::uint8_t* frame) {
    if (frame[0] == kSmcAddress[0] && frame[1] == kSmcAddress[1]) answering_.lost();
}

std::uint32_t SmcComm::write(const std::uint8_t* data, std::size_t length) {
    const std::uint32_t result = FramedComm::write(data, length);
    // Logs up to 64 bytes, whatever the write returned.
    dumpBytes("%08X :: To SMC:\t\t", "\t\t\t\t", data, length, 64);
    return result;
}

void SmcComm::logReceived(const std::uint8_t* data, std::size_t length) {
    dumpBytes("%08X :: From SMC:\t\t", "\t\t\t\t", data, length, 64);
}
