#pragma once
// The steady clock the capture worker paces a replay by and stamps a live buffer's receipt with, and
// its sleep. The host's is the one a run uses; tests give their own, whose time goes on as they say.

namespace voip {

class WorkerClock {
public:
    virtual ~WorkerClock() = default;
    // A steady reading in milliseconds, fractions kept.
    virtual double nowMs() = 0;
    // Sleeps about `ms` milliseconds (a sleep may last longer than asked).
    virtual void sleepFor(double ms) = 0;

    // The host's steady clock.
    static WorkerClock& host();
};

} // namespace voip
