/*
 * Gets and sets the Disconnected stage's classify cells, five rows per pair, each holding a value,
 * a second byte and a state, under the block's lock.
 */
#include "jobdb/ClassifyResultBlock.h"

namespace jobdb {

int ClassifyResultBlock::getCell(int pair, int row, std::uint16_t* value, std::uint8_t* second,
                                 std::uint8_t* state) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair) && row >= 0 && row < kRows;
        const ResultCell c = ok ? cells()[pair][row] : ResultCell{};
        if (value) *value = c.value;
        if (second) *second = c.range;
        if (state) *state = c.state;
        return ok ? 1 : 0;
    });
}

int ClassifyResultBlock::setCell(int pair, int row, std::uint16_t value, std::uint8_t second,
                                 std::uint8_t state, int notify) {
    // Pair and row are checked before the lock, so a bad index returns 0 without locking or
    // queuing a notification.
    if (!ResultsLayout::validPair(pair) || row < 0 || row >= kRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(cells()[pair][row], ResultCell{value, second, state}, notify, p);
    });
}

} // namespace jobdb
