#include "core/comm/FrameScanner.h"

#include "core/comm/FrameFormat.h"
#include "platform/base/DebugOutput.h"

std::size_t FrameScanner::scan(const std::uint8_t* bytes, std::size_t available, Rules& rules, Stamps& stamps,
                               std::uint32_t now, std::uint32_t receivedCount) {
    const std::size_t h = rules.addressLength();
    const std::size_t minimum = h + FrameFormat::kOverhead;
    std::size_t at = 0;
    while (!rules.scanStopped() && available - at >= minimum) {
        const std::uint8_t* frame = bytes + at;
        const std::size_t remaining = available - at;
        const std::uint8_t command = frame[h];
        const std::uint16_t length = FrameFormat::lengthField(frame, h);
        bool consumedFrame = false;

        if (!rules.isFrameStart(frame[0])) {
        } else if (length > FrameFormat::kReceiveBufferSize - FrameFormat::kOverhead - h) {
        } else if (!rules.isValidFrame(frame, command, length)) {
        } else if (remaining < minimum + length) {
            // The wait for a frame starts when the scan first finds it incomplete; a stale progress stamp
            // from before a quiet spell must not cut short a frame that arrives in several pieces.
            if (!stamps.waiting) {
                stamps.waiting = true;
                stamps.lastProgress = now;
                stamps.lastCheck = now;
                break;
            }
            if (stamps.lastCheck - stamps.lastProgress <= kIncompleteFrameMs) {
                stamps.lastCheck = now;
                break;
            }
        } else {
            const std::uint8_t sum = FrameFormat::checksum(frame, h + 3 + length);
            const std::uint8_t received = frame[h + 3 + length];
            if (sum != received) {
                plat::debugRaw("CKSUM %02X not equal to %02X (CMD = %02X, DLEN = %d, rcount = %d)\r\n", sum,
                               received, command, static_cast<int>(length), static_cast<int>(receivedCount));
            } else if (rules.dispatch(frame, command, length, length ? frame + h + 3 : nullptr)) {
                consumedFrame = true;
            } else {
                plat::debugRaw("XXXXX now that is odd - cmd = %02X, data_len = %d\r\n", command,
                               static_cast<int>(length));
            }
        }

        at += consumedFrame ? minimum + length : 1;
        stamps.lastCheck = stamps.lastProgress = now;
        stamps.waiting = false;
    }
    return at;
}
