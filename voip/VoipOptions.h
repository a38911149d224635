#pragma once
// The options and hand-off flags the VoIP screen sets and the capture worker polls before every
// record and every buffer. Atomics: the UI thread writes them while the worker runs.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace voip {

struct VoipOptions {
    // Receive filters.
    std::atomic<bool> all{true}, suspect{false}, voipPorts{false}, http{false}, notEthernet2{false},
        ignoreArps{false}, portsMode{false}, ipsMode{false}, stayAtEnd{false};
    std::array<std::atomic<std::uint32_t>, 10> filterPorts{};
    // Graph: 0 Frequency, 1 Packet Hits, 2 Payload.
    std::atomic<int> graphMode{0};
    std::atomic<double> packetHitsWindowMs{2000.0}, payloadWindowMs{2000.0};
    std::atomic<int> graphPoints{256};
    std::atomic<double> scaleValue{100.0};
    std::atomic<bool> hammingWindow{true}; // its check box starts on, hidden and disabled
    std::atomic<bool> audioFilter{false};
    // Listening: 0 G.711 µ-law, 1 G.711 A-law, 2 signed 8-bit, 3 16-bit big-endian.
    std::atomic<bool> listen{false};
    std::atomic<std::uint32_t> codec{0};
    std::atomic<int> gainPosition{180};
    std::atomic<std::uint32_t> playSampleRate{8000};
    // Raised by the screen each time it stops listening (also as Listen starts and as the selection
    // moves): the worker drops what its play buffers hold, which belongs to the listening before.
    std::atomic<std::uint32_t> playBufferResets{0};
    // Replay.
    std::atomic<bool> loop{false}, quickScan{false};
    // Capture to file.
    std::atomic<bool> captureQueued{false}, capturing{false}, captureStopRequested{false};
    // The run.
    std::atomic<bool> receiving{false}, replaying{false};
    std::atomic<bool> packetListShown{true}, streamListShown{true};
    std::atomic<bool> clearPending{false};

    // The IP filter text (IPs mode).
    void setFilterText(std::string text) {
        std::lock_guard lock(textMutex_);
        filterText_ = std::move(text);
    }
    std::string filterText() const {
        std::lock_guard lock(textMutex_);
        return filterText_;
    }

private:
    mutable std::mutex textMutex_;
    std::string filterText_;
};

} // namespace voip
