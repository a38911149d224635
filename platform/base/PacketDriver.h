#pragma once
// The packet-capture driver the VoIP analyzer receives Ethernet frames through: it names its adapters
// and opens one; an open adapter takes the capture settings and fills a receive buffer with capture
// records (seconds, microseconds, captured length, wire length as u32, header length u16 = 20, then
// the frame; each record starts at a multiple of 4). The libpcap back-end is the real one; tests and
// the board-less demo replay a capture file through the same interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class PacketAdapter {
public:
    virtual ~PacketAdapter() = default;
    // Each returns false when the setting was refused.
    virtual bool setPromiscuous() = 0;
    virtual bool setReadTimeout(int milliseconds) = 0;
    virtual bool setBufferSize(int bytes) = 0;
    virtual bool setNumWrites(int count) = 0;
    // Waits up to the read time-out and fills `buffer` with zero or more records; `delivered` is the
    // byte count. False ends the caller's run (the adapter failed or was interrupted).
    virtual bool receive(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& delivered) = 0;
    // Ends a pending or the next receive with false; callable from any thread.
    virtual void interrupt() = 0;
    // The frames the kernel handed to the adapter since it started and those it dropped for want of
    // room; false when the adapter keeps no such counts.
    virtual bool statistics(std::uint64_t& received, std::uint64_t& dropped) {
        received = dropped = 0;
        return false;
    }
};

class PacketDriver {
public:
    virtual ~PacketDriver() = default;
    virtual void load() = 0;
    virtual void unload() = 0;
    // Fills `buffer` with the adapter names, each zero-terminated, the last followed by an empty name;
    // false when the driver gives none.
    virtual bool adapterNames(char* buffer, std::size_t size) = 0;
    // The adapter of that name, or null.
    virtual std::unique_ptr<PacketAdapter> open(const std::string& name) = 0;
};

} // namespace plat
