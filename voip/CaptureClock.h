#pragma once
// The capture's own clock, by which the stream table tells how long a stream has been silent: it goes
// on as the packet times go on and never goes back. Captures do not keep their times in order: a
// clock set back makes every later packet earlier than the ones before, and one record may be dated
// far from its neighbours. A step back moves this clock not at all. A step forward of up to
// kLargestStep moves it by the step; a longer one (a pause in the traffic, or one record dated far
// later) moves it once the record after it goes on from there, and not when that record returns to
// the times before.

namespace voip {

class CaptureClock {
public:
    static constexpr double kLargestStep = 5.0;

    // The clock's reading, in seconds, for a record whose packet time is `time` (seconds), the
    // capture's records given in the order they came. A record off the times before and not yet
    // followed reads as far as its own step forward takes it, for its own use only.
    double reading(double time);
    void reset() { *this = CaptureClock{}; }

private:
    static bool follows(double time, double from) { return time >= from && time - from <= kLargestStep; }

    double elapsed_ = 0.0; // the reading at the last record on the line
    double line_ = 0.0;    // the packet time of that record
    bool started_ = false;
    double offLine_ = 0.0; // the packet time of a record off the line, which the next may go on from
    bool haveOffLine_ = false;
};

} // namespace voip
