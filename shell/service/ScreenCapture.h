#pragma once
// The screen capture: a two-key combination saves the whole 800 x 600 screen as a 24-bit BMP on the
// USB stick, named after the screen, the selected pair and the local time. Its status colour goes to
// the shell's capture status value (event 30), which the title bar shows. The name is made on the UI thread; the picture is taken
// on the UI thread (asked by the worker, with a time-out) and written by the worker.

#include "core/model/ObservableValues.h"
#include "core/model/WorkerThread.h"
#include "core/util/KeySequence.h"
#include "ui/ShellValues.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ScreenCapture : public ThreadProxy {
public:
    static constexpr std::int32_t kIdle = kCaptureStatusDefault;
    static constexpr std::int32_t kStarted = 0x801020;
    static constexpr std::int32_t kNoUsb = 0x201080;
    static constexpr std::int32_t kUsbPresent = 0x208010;
    static constexpr std::int32_t kWriting = 0x00A0A0;
    // Not a device colour: the picture could not be taken or written (held like "no USB").
    static constexpr std::int32_t kFailed = 0x0000C0;
    static constexpr std::uint32_t kNoUsbHoldMs = 1000;
    static constexpr std::uint32_t kUsbHoldMs = 500;
    static constexpr std::uint32_t kSettleMs = 100;
    static constexpr std::uint32_t kStopMs = 2000;
    // The picture is taken on the UI thread, which may be busy for seconds (a save, a slow machine): the
    // bound only keeps a UI that never answers from holding the capture forever.
    static constexpr std::uint32_t kGrabTimeoutMs = 10000;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    struct Hooks {
        // UI thread: the current screen's title, the selected wires.
        std::function<std::string()> screenTitle;
        std::function<std::pair<int, int>()> selectedWires;
        std::function<bool()> startupFinished;
        // Worker thread: the screen as bottom-up BGR rows (800 x 600), or nothing after the time-out.
        std::function<std::optional<std::vector<std::uint8_t>>(std::uint32_t timeoutMs)> grab;
        std::function<void()> beep;
    };

    explicit ScreenCapture(ObservableInt& statusValue = captureStatusValue());
    ~ScreenCapture() override;

    void setHooks(Hooks hooks);
    // Every front-panel key; 1 when the key completed the combination and a capture was requested.
    int onKey(std::uint32_t keyCode);
    // UI thread: names the file and starts the worker (a capture still running is stopped first).
    bool requestCapture();
    // The device path of the last capture started ("" before the first).
    std::string lastName() const;
    bool waitDone(std::uint32_t timeoutMs) { return worker_.waitDone(timeoutMs); }
    ObservableInt& statusValue() { return status_; }

    void proxyThreadProc(std::uintptr_t param) override;

private:
    void status(std::int32_t colour) { status_.set(colour, 1); }

    ObservableInt& status_;
    Hooks hooks_;
    WorkerThread worker_;
    core::KeySequence keys_;
    mutable std::mutex mutex_;
    std::string name_;
};
