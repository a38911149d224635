#pragma once
// When each record of a paced replay is due: at the replay's start tick plus the record's offset in
// the file from the first record, so the replay lasts as long as the recorded span and no sleep's
// rounding adds up over the records. A record earlier than the ones before is due at once. A record
// more than kLargestTimeStep before the newest time is held off the times before: when the next
// record is off them too, the capture's clock was set back and the replay goes on from the held
// record as from a new start (the step back takes no time); otherwise the held record was a stray
// and the replay goes on as before. A step forward is waited out as recorded.

#include "voip/CaptureTimeStep.h"

namespace voip {

class ReplayPacing {
public:
    // The tick (ms of the worker's clock) the record of time `recordMs` (its packet time in ms) is due
    // at, the record read at tick `nowMs`. The first record after a restart is due at once and starts
    // the replay's clock.
    double dueMs(double recordMs, double nowMs);
    // The next record starts the replay's clock anew (a replay's start, or after records taken at once).
    void restart() { started_ = false; }

private:
    bool started_ = false;
    double startMs_ = 0.0;   // the packet time the replay's clock starts from
    double startTick_ = 0.0; // the tick it started at
    double newestMs_ = 0.0;  // the newest packet time since then
    bool haveHeld_ = false;
    double heldMs_ = 0.0; // the record held off the times before, and the tick it was due at
    double heldTick_ = 0.0;
};

} // namespace voip
