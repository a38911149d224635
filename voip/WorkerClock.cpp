/*
 * Implements the host's worker clock with std::chrono::steady_clock and this thread's sleep,
 * shared as one instance.
 */
#include "voip/WorkerClock.h"

#include <chrono>
#include <thread>

namespace voip {

namespace {

class HostClock : public WorkerClock {
public:
    double nowMs() override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }
    void sleepFor(double ms) override {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    }
};

} // namespace

WorkerClock& WorkerClock::host() {
    // A function-local static is built once, on the first call, with thread-safe initialization.
    static HostClock clock;
    return clock;
}

} // namespace voip
