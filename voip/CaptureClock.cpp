#include "voip/CaptureClock.h"

#include <algorithm>

namespace voip {

double CaptureClock::reading(double time) {
    if (!started_) {
        started_ = true;
        line_ = time;
        return elapsed_;
    }
    if (follows(time, line_)) {
        elapsed_ += time - line_;
        line_ = time;
        haveOffLine_ = false;
        return elapsed_;
    }
    if (haveOffLine_ && follows(time, offLine_)) {
        // The record before went on from here: the line moved there, by its step forward when it was
        // later and by nothing when it was earlier (a clock set back).
        elapsed_ += std::max(0.0, offLine_ - line_) + (time - offLine_);
        line_ = time;
        haveOffLine_ = false;
        return elapsed_;
    }
    offLine_ = time;
    haveOffLine_ = true;
    return elapsed_ + std::max(0.0, time - line_);
}

} // namespace voip
