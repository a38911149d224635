#pragma once
// The clock by which the stream table tells how long a stream has been silent, read once for each
// record in the order the records came. Live it goes on as the host's receive time goes on. In a
// replay it goes on as the newest packet time goes on: captures do not keep their times in order
// (merged interfaces, several capture queues, edited files), so a record earlier than the newest time
// moves it not at all, and disorder never counts as time. A step of more than kLargestTimeStep from
// the newest time (the capture's clock set back or forward, a pause of the whole capture, or one
// record dated far from its neighbours) moves it only once the record after it is off the times
// before too: then a step forward counts kLargestTimeStep, a step back nothing. A record off the times before
// reads the clock as it stands, so it decides nothing by its own step.

#include "voip/CaptureTimeStep.h"

#include <cstdint>

namespace voip {

// When a stream was last heard: the silence clock's reading and the record's place in the order the
// records came (of two heard at the same reading, the lower place was heard longer ago).
struct Heard {
    double at = 0.0;
    std::uint64_t order = 0;
};

class SilenceClock {
public:
    // A record received live at `hostSeconds`, a reading of the host's steady clock.
    Heard received(double hostSeconds);
    // A replayed record whose packet time is `time` (seconds).
    Heard replayed(double time);
    // A new run: its first record moves the clock by nothing.
    void newRun();
    void reset() { *this = SilenceClock{}; }
    // Seconds the clock has gone on since the tables were emptied.
    double elapsed() const { return elapsed_; }

private:
    Heard next() { return {elapsed_, ++order_}; }
    // The record at `time` is on the line of the newest time (or starts it); false: held off it.
    bool onLine(double time);

    double elapsed_ = 0.0;
    std::uint64_t order_ = 0;
    bool haveHost_ = false;
    double host_ = 0.0; // the host's receive time of the last live record
    bool haveLine_ = false;
    double newest_ = 0.0; // the newest packet time on the line
    bool haveHeld_ = false;
    double held_ = 0.0; // the packet time of the record before, held off the line
};

} // namespace voip
