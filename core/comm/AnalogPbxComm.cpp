/*
 * Runs the single serial link that carries frames for both the analog and the PBX board. Outgoing
 * frames get a three-byte header chosen by the board number. Incoming frames are told apart by
 * their header, checked against that board's largest reply for the command, then parsed by that
 * board's reply table. For each board, a separate tracker is told when a frame was sent, heard or
 * lost, and both trackers are restarted when the link closes.
 */
#include "core/comm/AnalogPbxComm.h"

#include <cstring>

namespace {
const std::uint8_t kToAnalog[3] = {'A', 'U', 'H'};
const std::uint8_t kToPbx[3] = {'P', 'B', 'H'};
const std::uint8_t kFromAnalog[3] = {'H', 'C', 'A'};
const std::uint8_t kFromPbx[3] = {'H', 'C', 'P'};
} // namespace

AnalogPbxComm::AnalogPbxComm() {
    port_ = kPort;
    baud_ = 115200;
    byteSize_ = 8;
    parity_ = 0;
    stopBits_ = 0;
    // Accepted and ignored: the analog board's 64/65 and the PBX board's 36/37.
    analogReplies_.ignore(64);
    analogReplies_.ignore(65);
    pbxReplies_.ignore(36);
    pbxReplies_.ignore(37);
}

AnalogPbxComm::~AnalogPbxComm() {
    close();
}

AnalogPbxComm& AnalogPbxComm::instance() {
    // Built on the first call and destroyed at program exit, when the destructor closes the link.
    static AnalogPbxComm link;
    return link;
}

void AnalogPbxComm::close() {
    FramedComm::close();
    // Restarted after the link itself is closed, for both boards.
    analogAnswering_.restart();
    pbxAnswering_.restart();
}

bool AnalogPbxComm::send(int board, std::uint8_t command, std::size_t length, const std::uint8_t* data) {
    // Any board number other than the analog one is addressed to the PBX header.
    const bool sent = sendFrame(board == kAnalogBoard ? kToAnalog : kToPbx, command, length, data);
    // A frame is counted as sent only when sending succeeded.
    if (sent) answering(board).sent();
    return sent;
}

bool AnalogPbxComm::isPbxReply(const std::uint8_t* frame) const {
    return std::memcmp(frame, kFromPbx, 3) == 0;
}

bool AnalogPbxComm::isAnalogReply(const std::uint8_t* frame) const {
    return std::memcmp(frame, kFromAnalog, 3) == 0;
}

bool AnalogPbxComm::isValidFrame(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length) const {
    if (length > FrameFormat::kMaxReceivedLength) return false;
    // An analog header is tested first. A frame with neither header is invalid.
    if (isAnalogReply(frame)) return length <= analogReplies_.largestReply(command);
    return isPbxReply(frame) && length <= pbxReplies_.largestReply(command);
}

bool AnalogPbxComm::dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                             const std::uint8_t* data) {
    if (!isValidFrame(frame, command, length)) return false;
    const int board = isPbxReply(frame) ? kPbxBoard : kAnalogBoard;
    // Heard is recorded before parsing, so a frame that passes the length check counts as heard
    // even when its parse returns 0.
    answering(board).heard();
    return replies(board).parse(command, length, data) != 0;
}

void AnalogPbxComm::garbled(const std::uint8_t* frame) {
    // A garbled frame with neither header is not counted against either board.
    if (isAnalogReply(frame))
        answering(kAnalogBoard).lost();
    else if (isPbxReply(frame))
        answering(kPbxBoard).lost();
}

std::uint32_t AnalogPbxComm::write(const std::uint8_t* data, std::size_t length) {
    const std::uint32_t result = FramedComm::write(data, length);
    // The bytes are logged after the write, whatever its result.
    dumpBytes("%08X :: To Analog/PBX:\t\t\t", "\t\t\t\t\t\t", data, length, 64);
    return result;
}

void AnalogPbxComm::logReceived(const std::uint8_t* data, std::size_t length) {
    dumpBytes("%08X :: From Analog/PBX:\t\t\t", "\t\t\t\t\t\t", data, length, 0);
}
