#pragma once
// Front-panel keys (unsolicited reply 21): each key goes to the main window as WM_APP+4 (wParam the key
// code & 127, lParam 1). A key pressed while the backlight is off also turns it on (level 50); that
// request runs on a worker of its own, so the SMC reader thread never waits for the board's answer and
// keys and knob keep flowing meanwhile.

#include "core/feature/BoardFeature.h"
#include "core/model/WorkerThread.h"

#include <atomic>
#include <cstdint>

class Backlight;

class FrontPanelKey final : public BoardFeature {
public:
    static constexpr std::uint8_t kReport = 21;
    static constexpr std::uint8_t kWakeLevel = 50;
    static constexpr std::uint32_t kWakeTries = 1;

    FrontPanelKey(FramedComm& link, Backlight& backlight);
    ~FrontPanelKey() override;

    int parse(std::uint8_t code, std::uint16_t length, const std::uint8_t* data) override;

    // Backlight requests started by keys (diagnostics and tests).
    std::uint32_t wakeRequests() const { return wakes_.load(); }
    // Waits for a running backlight request to end.
    bool waitWakeDone(std::uint32_t timeoutMs) { return waker_.waitDone(timeoutMs); }

private:
    class Waker : public WorkerThread {
    public:
        explicit Waker(Backlight& backlight) : backlight_(backlight) {}
        ~Waker() override { stop(kDestructorWaitMs); }
        void threadMain(std::uintptr_t) override;

    private:
        Backlight& backlight_;
    };

    Backlight& backlight_;
    Waker waker_;
    std::atomic<std::uint32_t> wakes_{0};
};
