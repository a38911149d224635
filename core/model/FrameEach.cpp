/*
 * Counts this thread's living instances; active() holds while that count is above zero.
 */
#include "core/model/FrameEach.h"

namespace {
thread_local int tFrameEach = 0;
}

FrameEach::FrameEach() {
    ++tFrameEach;
}

FrameEach::~FrameEach() {
    --tFrameEach;
}

bool FrameEach::active() {
    return tFrameEach > 0;
}
