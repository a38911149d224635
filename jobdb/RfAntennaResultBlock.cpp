/*
 * Gets and sets the stage's single low-band and high-band antenna levels, reading under the shared
 * lock and writing through finishValueSet.
 */
#include "jobdb/RfAntennaResultBlock.h"

namespace jobdb {

int RfAntennaResultBlock::get(std::uint16_t* low, std::uint16_t* high) const {
    return withLockRead([&] {
        if (low) *low = cells().low;
        if (high) *high = cells().high;
        return 1;
    });
}

int RfAntennaResultBlock::set(std::uint16_t low, std::uint16_t high, int notify) {
    return withLock([&](PendingNotifications& p) {
        RfAntennaEntry& e = cells();
        const bool changed = e.low != low || e.high != high;
        e = RfAntennaEntry{low, high};
        // Either band decides emptiness, so any change also triggers the emptiness recheck.
        return finishValueSet(changed, changed, e.holdsValue(), notify, p);
    });
}

} // namespace jobdb
