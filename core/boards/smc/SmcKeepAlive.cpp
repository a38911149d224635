/*
 * Runs a loop on a worker thread. In each round it logs memory figures when they change, waits
 * until the link has been quiet for silenceMs_, sends the power and sense queries, counts the
 * round, then waits periodMs_. The loop ends when shouldStop reports a stop.
 */
#include "core/boards/smc/SmcKeepAlive.h"

#include "core/boards/smc/PowerStatus.h"
#include "core/boards/smc/SenseInputs.h"
#include "core/comm/SmcComm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

SmcKeepAlive::SmcKeepAlive(FramedComm& link, PowerStatus& power, SenseInputs& sense, std::uint32_t periodMs,
                           std::uint32_t silenceMs)
    : link_(link), power_(power), sense_(sense), periodMs_(periodMs), silenceMs_(silenceMs) {}

SmcKeepAlive::~SmcKeepAlive() {
    stop(kDestructorWaitMs);
}

void SmcKeepAlive::logMemory() {
    if (!plat::DebugOutput::enabled()) return;
    const plat::MemoryStatus m = plat::globalMemoryStatus();
    // Memory is logged only when one of the five figures differs from the last logged ones.
    if (m.load == lastMemory_.load && m.availPhysKb == lastMemory_.availPhysKb &&
        m.totalPhysKb == lastMemory_.totalPhysKb && m.availVirtualKb == lastMemory_.availVirtualKb &&
        m.totalVirtualKb == lastMemory_.totalVirtualKb)
        return;
    lastMemory_ = m;
    plat::debugf("", "MEM: PHYS: %d of %d; VIRT: %d of %d; LOAD: %d\r\n", static_cast<int>(m.availPhysKb),
                 static_cast<int>(m.totalPhysKb), static_cast<int>(m.availVirtualKb),
                 static_cast<int>(m.totalVirtualKb), static_cast<int>(m.load));
}

void SmcKeepAlive::threadMain(std::uintptr_t) {
    for (;;) {
        logMemory();
        const std::uint32_t quiet = plat::ticksSince(link_.getLastReceiveTick());
        // Example: with the last reception 3200 ms ago and silenceMs_ at 5000, the loop waits 1800
        // ms first. Once quiet reaches silenceMs_, the queries go out at once.
        if (quiet < silenceMs_ && shouldStop(silenceMs_ - quiet)) return;
        // Count 0 and no cancel are passed.
        power_.query(0, nullptr);
        sense_.query(0, nullptr);
        ++rounds_;
        // Silence is measured again each round, so traffic the link received since the last round
        // delays the next queries.
        if (shouldStop(periodMs_)) return;
    }
}
