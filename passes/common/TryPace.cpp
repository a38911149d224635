/*
 * Waits out whatever remains of one try interval since construction; true when a stop comes
 * meanwhile.
 */
#include "passes/common/TryPace.h"

#include "platform/base/Tick.h"

TryPace::TryPace(StopCheck& stop) : stop_(stop), begun_(plat::tickCount()) {}

bool TryPace::waitOut() {
    const std::uint32_t spent = plat::ticksSince(begun_);
    return stop_.shouldStop(spent < kTryMs ? kTryMs - spent : 0);
}
