#pragma once
// The line tracer screen's worker body: sets the transmitter idle on the test pair, then every 200 ms
// sends the tracer set-up (flags 242: the pair, the power, tone 128 or 0, the level, last byte 1)
// whenever the pair, the tone, the power or the level differs from what was last sent, so a change
// reaches the board within one period and an unchanged set-up is not sent again. A stop, or a set-up
// the board did not take, ends the loop; the transmitter is then set idle (160) on the current pair.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics.

#include "core/boards/analog/NljdConfig.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>

class TracerPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint16_t testPair() const = 0;       // primary << 8 | secondary, one atomic word
        virtual void setTestPair(std::uint16_t pair) = 0; // the pair the run ends on
        virtual bool tone() const = 0;
        virtual std::uint8_t power() const = 0;
        virtual std::uint8_t level() const = 0;
        virtual void finished() = 0; // end of the run: the post-when-finished post
    };
    struct Parts {
        NljdConfig& config;
        WirePairSelection& selection;
    };

    static constexpr std::uint8_t kTransmit = 242, kIdle = 160, kOff = 0;
    static constexpr std::uint8_t kToneOn = 128, kLastByte = 1;
    static constexpr std::uint32_t kTries = 5;
    static constexpr std::uint32_t kPeriodMs = 200;

    TracerPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    // Transmit set-ups sent so far (read by tests while a run goes on).
    std::uint32_t setupsSent() const { return sent_.load(); }

private:
    struct Sent {
        std::uint16_t pair = 0;
        bool tone = false;
        std::uint8_t power = 0, level = 0;
        bool operator==(const Sent&) const = default;
    };
    void idle(std::uint16_t pair, std::uint8_t level);

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    std::atomic<std::uint32_t> sent_{0};
};
