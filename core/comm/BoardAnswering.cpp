#include "core/comm/BoardAnswering.h"

#include "platform/base/Tick.h"

void BoardAnswering::sent() {
    if (unanswered_.fetch_add(1) + 1 < kSilentAfterSends) return;
    if (plat::ticksSince(lastHeardTick_.load()) < kSilentAfterMs) return;
    if (answering_.exchange(false)) notify(0);
}

void BoardAnswering::spoke() {
    lastHeardTick_.store(plat::tickCount());
    unanswered_.store(0);
    if (!answering_.exchange(true)) notify(0);
}

void BoardAnswering::heard() {
    spoke();
    counted(false);
}

void BoardAnswering::lost() {
    framesLost_.fetch_add(1);
    spoke();
    counted(true);
}

void BoardAnswering::counted(bool garbled) {
    if (garbled) ++windowLost_;
    if (++windowFrames_ < kWindowFrames) return;
    const bool losing = windowLost_ >= kLosingFrames || (windowLost_ > 0 && losing_.load());
    windowFrames_ = windowLost_ = 0;
    if (losing_.exchange(losing) != losing) notify(0);
}
