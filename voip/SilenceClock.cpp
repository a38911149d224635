#include "voip/SilenceClock.h"

#include <algorithm>
#include <cmath>

namespace voip {

Heard SilenceClock::received(double hostSeconds) {
    if (haveHost_ && hostSeconds > host_) elapsed_ += hostSeconds - host_;
    if (!haveHost_ || hostSeconds > host_) host_ = hostSeconds;
    haveHost_ = true;
    return next();
}

Heard SilenceClock::replayed(double time) {
    if (onLine(time) && time > newest_) {
        elapsed_ += time - newest_;
        newest_ = time;
    }
    return next();
}

bool SilenceClock::onLine(double time) {
    const auto near = [](double a, double b) { return std::abs(a - b) <= kLargestTimeStep; };
    if (!haveLine_) {
        haveLine_ = true;
        newest_ = time;
        return true;
    }
    if (!near(time, newest_)) {
        if (!haveHeld_) {
            haveHeld_ = true;
            held_ = time;
            return false;
        }
        // The record before left the line too: the capture's times go on from there.
        elapsed_ += std::clamp(held_ - newest_, 0.0, kLargestTimeStep);
        newest_ = held_;
        held_ = time;
        if (!near(time, newest_)) return false;
    }
    haveHeld_ = false;
    return true;
}

void SilenceClock::newRun() {
    haveHost_ = haveLine_ = haveHeld_ = false;
}

} // namespace voip
