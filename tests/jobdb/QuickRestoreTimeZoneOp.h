#pragma once
// The time-zone restore whose operator presses Cancel as soon as the closing pause begins: the same
// reads and registry writes, without the two seconds the dialog stays up for the operator.

#include "jobdb/RestoreTimeZoneOp.h"

struct QuickRestoreTimeZoneOp : jobdb::RestoreTimeZoneOp {
    bool shouldStop(std::uint32_t timeoutMs) override {
        return timeoutMs >= kShowMs || RestoreTimeZoneOp::shouldStop(timeoutMs);
    }
};
