#pragma once

#include <cstdint>

// The body a WorkerThread runs for its owner.
class ThreadProxy {
public:
    virtual ~ThreadProxy() = default;
    virtual void proxyThreadProc(std::uintptr_t param) = 0;
};

// What a body asks between its steps: true when a stop was requested (waiting up to timeoutMs for one).
class StopCheck {
public:
    virtual ~StopCheck() = default;
    virtual bool shouldStop(std::uint32_t timeoutMs) = 0;
};
