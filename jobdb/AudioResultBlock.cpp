/*
 * Reads and writes one stage's audio cells, a level and a correlation per pair, under the block's
 * lock; a set goes through the shared value-set path that decides change and notification.
 */
#include "jobdb/AudioResultBlock.h"

namespace jobdb {

int AudioResultBlock::get(int pair, std::uint32_t* level, std::int32_t* correlation) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        // An invalid pair reads as a default entry, so the outputs get the no-value marks rather
        // than being left untouched.
        const AudioEntry e = ok ? cells()[pair] : AudioEntry{};
        if (level) *level = e.level;
        if (correlation) *correlation = e.correlation;
        return ok ? 1 : 0;
    });
}

int AudioResultBlock::set(int pair, std::uint32_t level, std::int32_t correlation, int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const AudioEntry e{level, correlation};
        // The change flag passed to finishValueSet is true only when level or correlation actually
        // differs.
        const bool changed = !(cells()[pair] == e);
        cells()[pair] = e;
        return finishValueSet(changed, changed, e.holdsValue(), notify, p);
    });
}

} // namespace jobdb
