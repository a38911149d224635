#pragma once
// The analog board's transmitter as a line tracer (or NLJD) drives it: a set-up (32) with bit 0x10
// and a power above 0 transmits on its pair until the host sets it idle, or until the host has sent
// the board nothing for the time-out. A host that died leaves no transmitter on: after the time-out
// the set-up falls back to the idle of its kind (160 with the tracer bit 0x20, else 128) with power
// 0, as if the host had sent it.

#include "sim/Board.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace sim {

class TracerTransmitter {
public:
    // The host's link keep-alive speaks at least every six seconds while it runs.
    static constexpr unsigned kDefaultTimeoutMs = 10000;
    static constexpr std::uint8_t kTransmitBit = 0x10;
    static constexpr std::uint8_t kTracerBit = 0x20;
    static constexpr std::uint8_t kTracerIdle = 160;
    static constexpr std::uint8_t kNljdIdle = 128;

    explicit TracerTransmitter(Board& board);
    TracerTransmitter(const TracerTransmitter&) = delete;
    TracerTransmitter& operator=(const TracerTransmitter&) = delete;
    ~TracerTransmitter();

    void setTimeoutMs(unsigned ms);
    unsigned timeoutMs() const { return timeoutMs_.load(); }
    // Told on the watcher's thread each time the transmitter falls idle (it must not call back in here).
    void setOnTimeout(std::function<void()> told);
    // The set-up now in force transmits (bit 0x10, power above 0).
    bool transmitting() const;
    // How often the transmitter fell idle because the host went quiet.
    std::size_t timeouts() const { return timeouts_.load(); }

private:
    void watch();

    Board& board_;
    std::atomic<unsigned> timeoutMs_{kDefaultTimeoutMs};
    std::atomic<std::size_t> timeouts_{0};
    std::function<void()> onTimeout_; // under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace sim
