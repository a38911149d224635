#include "core/comm/FramedComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

FramedComm::FramedComm() : clock_(&plat::tickCount) {}

bool FramedComm::sendFrame(const std::uint8_t* address, std::uint8_t command, std::size_t length,
                           const std::uint8_t* data) {
    std::lock_guard send(sendMutex_);
    const std::size_t size = FrameFormat::build(address, addressLength(), command, length, data, sendBuffer_);
    if (size == 0) {
        plat::debugf("FramedComm::sendFrame", "command %02X: %zu data bytes do not fit a frame; not sent",
                     command, length);
        return false;
    }
    const std::uint32_t error = write(sendBuffer_, size);
    if (error != 0)
        plat::debugf("FramedComm::sendFrame", "command %02X not sent on port %d: error %u", command, port(),
                     error);
    return error == 0;
}

bool FramedComm::dispatch(const std::uint8_t*, std::uint8_t, std::uint16_t, const std::uint8_t*) {
    return true;
}

void FramedComm::processInput() {
    std::lock_guard parse(parseMutex_);
    const std::size_t minimum = addressLength() + FrameFormat::kOverhead;
    std::size_t start, available;
    {
        std::lock_guard lock(indexMutex_);
        start = readIndex_;
        available = writeIndex_ - readIndex_;
    }
    const std::uint32_t now = clock_();
    if (available > kBufferSize) {
        stamps_.lastCheck = stamps_.lastProgress = now;
        return;
    }
    if (available < minimum) return;
    if (scanning_) return; // a parser that made its own link parse again: the scan in progress goes on
    // Only this thread appends or compacts (under the parse mutex), so the bytes stay put while scanned.
    scanning_ = true;
    const std::size_t consumed =
        FrameScanner::scan(buffer_ + start, available, *this, stamps_, now, receivedCount());
    scanning_ = false;
    std::lock_guard lock(indexMutex_);
    if (!isClosed()) // a close from inside a dispatch has emptied the buffer already
        readIndex_ += consumed;
}

void FramedComm::removeParser(int board, ReplyParser* parser) {
    replies(board).remove(parser);
    std::lock_guard parse(parseMutex_);
}
