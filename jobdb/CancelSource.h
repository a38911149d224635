#pragma once
// What the table functions ask between statements: has the operator asked to stop? The running
// operation answers (its progress dialog's Cancel); null means nothing can cancel.

#include "core/model/ThreadProxy.h"

namespace jobdb {

using CancelSource = StopCheck;

// True when a cancel source is given and it asks to stop now.
inline bool stopRequested(CancelSource* cancel) {
    return cancel && cancel->shouldStop(0);
}

} // namespace jobdb
