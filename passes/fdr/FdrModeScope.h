#pragma once
// FdrMode for the duration of a sweep, put back on every way out (what the FDR model does with a
// finished sweep: 0 the Short trace, 4 the Long trace, the others calibration standards).

#include "core/boards/analog/AnalogSettings.h"

#include <cstdint>

class FdrModeScope {
public:
    FdrModeScope(std::uint8_t mode, int notify) : saved_(FdrMode.get()), notify_(notify) { FdrMode.set(mode, notify); }
    ~FdrModeScope() { FdrMode.set(saved_, notify_); }
    FdrModeScope(const FdrModeScope&) = delete;
    FdrModeScope& operator=(const FdrModeScope&) = delete;

private:
    std::uint8_t saved_;
    int notify_;
};
