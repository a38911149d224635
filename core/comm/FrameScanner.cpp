#include "core/comm/FrameScanner.h"

#include "core/comm/FrameFormat.h"
#include "platform/base/DebugOutput.h"

bool FrameScanner::holdsCompleteFrame(const std::uint8_t* bytes, std::size_t available, const Rules& rules) {
    const std::size_t h = rules.addressLength();
    const std::size_t minimum = h + FrameFormat::kOverhead;
    for (std::size_t at = 0; at + minimum <= available; ++at) {
        const std::uint8_t* frame = bytes + at;
        if (!rules.isFrameStart(frame[0])) continue;
        const std::uint8_t command = frame[h];
        const std::uint16_t length = FrameFormat::lengthField(frame, h);
        if (length > FrameFormat::kMaxReceivedLength || available - at < minimum + length) continue;
        if (!rules.isValidFrame(frame, command, length)) continue;
        if (FrameFormat::checksum(frame, h + 3 + length) == frame[h + 3 + length]) return true;
    }
    return false;
}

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
            bool wait = true;
            if (!stamps.waiting) {
                stamps.waiting = true;
                stamps.lastProgress = now;
                stamps.lastCheck = now;
            } else if (stamps.lastCheck - stamps.lastProgress <= kIncompleteFrameMs) {
                stamps.lastCheck = now;
            } else {
                wait = false;
            }
            // A good frame behind this start shows that its length (or its start) was garbled: the
            // wait ends at once, so replies do not queue behind a frame that will never complete.
            if (wait && !holdsCompleteFrame(frame + 1, remaining - 1, rules)) break;
        } else {
            const std::uint8_t sum = FrameFormat::checksum(frame, h + 3 + length);
            const std::uint8_t received = frame[h + 3 + length];
            if (sum != received) {
                plat::debugRaw("CKSUM %02X not equal to %02X (CMD = %02X, DLEN = %d, rcount = %d)\r\n", sum,
                               received, command, static_cast<int>(length), static_cast<int>(receivedCount));
                rules.garbled(frame);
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
