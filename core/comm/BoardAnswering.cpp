/*
 * Keeps one board's answering and losing-frames states from the traffic of its link. sent() counts
 * frames going out, heard() and lost() record frames coming in through spoke(), and counted()
 * tracks garbled frames over windows of frames. Each state turn notifies observers with 0.
 */
#include "core/comm/BoardAnswering.h"

#include "platform/base/Tick.h"

void BoardAnswering::sent() {
    // The first frame since the board was last heard starts the wait for its word (0: none yet).
    const std::uint32_t now = plat::tickCount();
    std::uint32_t none = 0;
    // Only the first send since the board last spoke sets the tick; a tick count of 0 is stored as
    // 1, because 0 means none.
    firstUnansweredTick_.compare_exchange_strong(none, now == 0 ? 1 : now);
    if (unanswered_.fetch_add(1) + 1 < kSilentAfterSends) return;
    const std::uint32_t first = firstUnansweredTick_.load();
    if (first == 0 || plat::ticksSince(first) < kSilentAfterMs) return;
    // The exchange lets only one thread tell observers of the turn.
    if (answering_.exchange(false)) notify(0);
}

void BoardAnswering::restart() {
    windowFrames_ = windowLost_ = 0;
    lastLostTick_ = 0;
    unanswered_.store(0);
    firstUnansweredTick_.store(0);
    lastHeardTick_.store(0); // never heard, as at start-up
    const bool wasLosing = losing_.exchange(false);
    if (!answering_.exchange(true) || wasLosing) notify(0);
}

void BoardAnswering::spoke() {
    lastHeardTick_.store(plat::tickCount());
    unanswered_.store(0);
    firstUnansweredTick_.store(0);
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
