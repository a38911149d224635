#include "core/comm/BoardAnswering.h"

#include "platform/base/Tick.h"

void BoardAnswering::sent() {
    if (unanswered_.fetch_add(1) + 1 < kSilentAfterSends) return;
    if (plat::ticksSince(lastHeardTick_.load()) < kSilentAfterMs) return;
    if (answering_.exchange(false)) notify(0);
}

void BoardAnswering::restart() {
    windowFrames_ = windowLost_ = 0;
    lastLostTick_ = 0;
    unanswered_.store(0);
    lastHeardTick_.store(0); // never heard, as at start-up
    const bool wasLosing = losing_.exchange(false);
    if (!answering_.exchange(true) || wasLosing) notify(0);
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
    if (garbled) {
        ++windowLost_;
        lastLostTick_ = plat::tickCount();
    } else if (losing_.load() && plat::ticksSince(lastLostTick_) >= kQuietEndMs) {
        windowFrames_ = windowLost_ = 0;
        losing_.store(false);
        notify(0);
        return;
    }
    if (++windowFrames_ < kWindowFrames) return;
    const bool starts = windowLost_ >= kLosingFrames;
    windowFrames_ = windowLost_ = 0;
    if (starts && !losing_.exchange(true)) notify(0);
}
