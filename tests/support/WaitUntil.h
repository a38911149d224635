#pragma once
// Waits for a condition a test asserts. The deadline is only a safety net for a test that would hang:
// a sanitized build on a shared, busy machine may take many times as long as a quiet one.

#include <chrono>
#include <thread>

namespace testsupport {

constexpr std::chrono::milliseconds kSafetyNet{60000};
// The shortest deadline any of the tests' waits uses, whatever a test asks for: a short deadline
// would only turn a slow machine into a failure.
constexpr int kShortestDeadlineMs = 60000;

// True once `done()` holds; false when it still does not after `limit`.
template <class F> bool waitUntil(F&& done, std::chrono::milliseconds limit = kSafetyNet) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
