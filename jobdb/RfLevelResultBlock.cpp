/*
 * Gets and sets one pair's RF level under the sequence lock. An invalid pair gives 0, and set
 * rejects it before taking the lock.
 */
#include "jobdb/RfLevelResultBlock.h"

namespace jobdb {

int RfLevelResultBlock::get(int pair, std::uint16_t* level) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        if (level) *level = ok ? cells()[pair].level : ResultsLayout::kNoLevel;
        return ok ? 1 : 0;
    });
}

int RfLevelResultBlock::set(int pair, std::uint16_t level, int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        std::uint16_t& stored = cells()[pair].level;
        const bool changed = stored != level;
        stored = level;
        // Any level but 65535 is a value. The level alone decides emptiness, so a change also
        // triggers the emptiness recheck.
        return finishValueSet(changed, changed, level != ResultsLayout::kNoLevel, notify, p);
    });
}

} // namespace jobdb
