#pragma once
// The kernel's receive ring of a Linux packet socket on one interface, block by block (TPACKET_V3). The
// kernel fills the ring's blocks with frames packed by their size, independently of the reader, and
// hands a block over when it is full or has waited its time-out. The ring's bytes are split into many
// blocks, so the kernel always has free blocks to fill while the reader holds one, and the reader wakes
// once a block, not once a frame. Frames are cut to the snapshot length in the kernel; on loopback the
// outgoing copy of each frame is skipped (every frame is seen once, as it arrives).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class PacketRing {
public:
    struct Frame {
        std::uint32_t seconds = 0, microseconds = 0;
        // Of `bytes` as the kernel gave them, cut to the snapshot length.
        std::uint32_t capturedLength = 0, wireLength = 0;
        const std::uint8_t* bytes = nullptr;
        // A VLAN tag the interface took off the frame (to be put back after the two MAC addresses).
        bool tagged = false;
        std::uint16_t tagProtocol = 0, tagControl = 0;
    };
    using FrameSink = void (*)(void* context, const Frame& frame);

    PacketRing() = default;
    ~PacketRing();
    PacketRing(const PacketRing&) = delete;
    PacketRing& operator=(const PacketRing&) = delete;

    // Opens a ring of `bytes` on `interface` (anything opened before is let go). With `udpPorts`, only
    // IPv4 UDP frames from or to one of those ports are taken (the kernel drops the rest before the
    // ring): a capture that must hear only its own traffic on a shared interface. False with the reason
    // in `error()`; open may be tried again.
    bool open(const std::string& interface, std::size_t bytes, std::uint32_t snapLength, bool promiscuous,
              int blockTimeoutMs, const std::vector<std::uint16_t>& udpPorts = {});
    // Waits up to `timeoutMs` (negative: no limit) for a full block and gives `sink` the frames of every
    // block handed over, each block back to the kernel after. The frames given; 0 after the time-out or a
    // wake; -1 when the socket failed (`error()`).
    int dispatch(int timeoutMs, FrameSink sink, void* context);
    // Ends a pending or the next dispatch; callable from any thread.
    void wake();
    // Frames the kernel had for the ring since it opened (dropped ones included), and those it dropped
    // for want of a free block.
    bool statistics(std::uint64_t& received, std::uint64_t& dropped);

    const std::string& error() const { return error_; }
    std::size_t blockBytes() const { return blockBytes_; }
    unsigned blockCount() const { return blocks_; }

private:
    bool fail(const std::string& what);
    void release();
    int walkBlock(std::uint8_t* block, FrameSink sink, void* context);

    int fd_ = -1, wakeFd_ = -1;
    std::uint8_t* map_ = nullptr;
    std::size_t mapBytes_ = 0, blockBytes_ = 0;
    unsigned blocks_ = 0, next_ = 0;
    std::uint32_t snapLength_ = 0;
    bool loopback_ = false;
    std::string error_;
    std::mutex countsMutex_;
    std::uint64_t received_ = 0, dropped_ = 0;
};

} // namespace plat
