#pragma once
// Cuts a received byte stream into frames. Pure: it sees only the unread bytes, the link's frame rules,
// the two tick stamps and the current tick, so it runs the same in the link, in tests and under a fuzzer.
//
// At every position: a byte that cannot start a frame, an impossible length, an invalid header (which
// includes a length above the largest reply of that code), an incomplete frame past its time-out, a bad
// sum or a frame the link refuses costs one byte; a good frame is dispatched and consumed whole. Dropping
// one byte at a time finds the next frame start. An incomplete frame's wait also ends as soon as a
// complete, well-summed frame stands among the bytes held behind its start.

#include <cstddef>
#include <cstdint>

class FrameScanner {
public:
    // How long an incomplete frame may wait for its remaining bytes, in milliseconds.
    static constexpr std::uint32_t kIncompleteFrameMs = 3000;

    // What the link knows about its frames.
    class Rules {
    public:
        virtual ~Rules() = default;
        virtual std::size_t addressLength() const = 0;
        virtual bool isFrameStart(std::uint8_t byte) const = 0;
        // Address and length (at most 1500) of a received frame.
        virtual bool isValidFrame(const std::uint8_t* frame, std::uint8_t command,
                                  std::uint16_t length) const = 0;
        // Hands a checked frame on; false when nobody takes it. data is null when length is 0.
        virtual bool dispatch(const std::uint8_t* frame, std::uint8_t command, std::uint16_t length,
                              const std::uint8_t* data) = 0;
        // A frame with a valid header whose sum is wrong: the line garbled it.
        virtual void garbled(const std::uint8_t* /*frame*/) {}
        // True once the link is closed: scanning stops at once.
        virtual bool scanStopped() const { return false; }
    };

    // The incomplete-frame rule's tick stamps.
    struct Stamps {
        std::uint32_t lastCheck = 0;
        std::uint32_t lastProgress = 0;
        // True while the scan is waiting on an incomplete frame it has already seen once.
        bool waiting = false;
    };

    // Scans the unread bytes; returns how many of them are consumed (dropped or dispatched).
    // receivedCount is the link's received-byte count, shown in the checksum message.
    // True when the bytes hold a complete frame with a valid header and a right sum at some position.
    static bool holdsCompleteFrame(const std::uint8_t* bytes, std::size_t available, const Rules& rules);

    static std::size_t scan(const std::uint8_t* bytes, std::size_t available, Rules& rules, Stamps& stamps,
                            std::uint32_t now, std::uint32_t receivedCount = 0);
};
