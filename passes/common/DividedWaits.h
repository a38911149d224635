#pragma once
// The worker's stop check with every wait divided by one process-wide divisor (at least 1 ms a wait);
// 1 in the program. Tests and demonstrations on the simulator, whose boards answer at once, raise it
// so that passes made of prescribed dwells and polls run in seconds instead of minutes.

#include "core/model/ThreadProxy.h"
#include "core/model/WorkerThread.h"

#include <cstdint>

class DividedWaits : public StopCheck {
public:
    explicit DividedWaits(WorkerThread& worker) : worker_(worker) {}
    bool shouldStop(std::uint32_t timeoutMs) override;

    static void setDivisor(std::uint32_t n);
    static std::uint32_t divisor();

private:
    WorkerThread& worker_;
};
