/*
 * Reads and writes one pair's NLJD entry of the block under its lock. get fills the outputs even
 * for an invalid pair, using a default entry, and returns 1 or 0. set rejects an invalid pair
 * before locking, then hands finishValueSet whether the entry changed and whether it holds a
 * harmonic value.
 */
#include "jobdb/NljdResultBlock.h"

namespace jobdb {

int NljdResultBlock::get(int pair, std::uint8_t* power, std::uint16_t* second, std::uint16_t* third) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair);
        const NljdEntry e = ok ? cells()[pair] : NljdEntry{};
        if (power) *power = e.power;
        if (second) *second = e.second;
        if (third) *third = e.third;
        return ok ? 1 : 0;
    });
}

int NljdResultBlock::set(int pair, std::uint8_t power, std::uint16_t second, std::uint16_t third,
                         int notify) {
    if (!ResultsLayout::validPair(pair)) return 0;
    return withLock([&](PendingNotifications& p) {
        const NljdEntry e{power, second, third};
        const bool changed = !(cells()[pair] == e);
        cells()[pair] = e;
        return finishValueSet(changed, changed, e.holdsValue(), notify, p);
    });
}

} // namespace jobdb
