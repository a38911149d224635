#pragma once
// The service key filter: every front-panel key code goes to the detectors of the hidden service mode
// in a fixed order before the main window acts on it. Every detector sees the key; the key counts as
// used when any of them used it.

#include "core/util/KeyListener.h"
#include "core/util/KeySequence.h"
#include "core/util/ServiceKeypad.h"

#include <cstdint>
#include <functional>

class ScreenCapture;
class ServiceActions;

class ServiceKeys {
public:
    struct Hooks {
        std::function<bool()> startupFinished;
        std::function<void()> requestSmcData;
        std::function<void()> exitCommand;  // main-window command A
        std::function<void()> debugCommand; // main-window command B
        core::KeyListener* sweepKeys = nullptr; // the FDR sweep settings' five keys, consulted last
    };

    ServiceKeys(ScreenCapture* capture, ServiceActions* actions, Hooks hooks);
    ~ServiceKeys();
    ServiceKeys(const ServiceKeys&) = delete;
    ServiceKeys& operator=(const ServiceKeys&) = delete;

    // True when a detector used the key.
    bool feed(std::uint32_t key);
    core::ServiceKeypad& keypad() { return keypad_; }
    // The service keypad of the program (the debug dialog shows its last code); null before one exists.
    static ServiceKeys* current();

private:
    ScreenCapture* capture_;
    ServiceActions* actions_;
    Hooks hooks_;
    core::KeySequence fdrCalibration_;
    core::KeySequence dmmCalibration_;
    core::KeySequence serviceToggle_;
    core::ServiceKeypad keypad_;
    core::KeySequence fdrSave_;
    core::KeySequence roundedCurves_;
    core::KeySequence fdrDisplay_;
    core::KeySequence smcData_;
    core::KeySequence exit_;
    core::KeySequence debug_;
};
