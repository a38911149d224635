/*
 * Reads and writes single DMM cells after checking their range, under the block's lock. A clear
 * also tells the DMM display. Getters fill their output pointers even for out-of-range indices;
 * setters refuse those indices before locking.
 */
#include "jobdb/DmmResultBlock.h"

#include "jobdb/SequenceGlobals.h"
#include "jobdb/SequenceResults.h"

namespace jobdb {

namespace {

int readCell(const ResultCell* cell, std::uint16_t* value, std::uint8_t* range, std::uint8_t* state) {
    // A null cell yields a default cell, so every non-null output pointer is written; each output
    // pointer may itself be null.
    const ResultCell c = cell ? *cell : ResultCell{};
    if (value) *value = c.value;
    if (range) *range = c.range;
    if (state) *state = c.state;
    return cell ? 1 : 0;
}

} // namespace

int DmmResultBlock::getPairCell(int pair, int row, std::uint16_t* value, std::uint8_t* range,
                                std::uint8_t* state) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair) && row >= 0 && row < kPairRows;
        // Pair cells are the block's first array and wire cells its second.
        return readCell(ok ? &cells<0>()[pair][row] : nullptr, value, range, state);
    });
}

int DmmResultBlock::getWireCell(int wire, int row, std::uint16_t* value, std::uint8_t* range,
                                std::uint8_t* state) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validWire(wire) && row >= 0 && row < kWireRows;
        return readCell(ok ? &cells<1>()[wire][row] : nullptr, value, range, state);
    });
}

int DmmResultBlock::setPairCell(int pair, int row, std::uint16_t value, std::uint8_t range,
                                std::uint8_t state, int notify) {
    // The range is checked before the lock is taken, so bad indices neither lock nor queue any
    // notification.
    if (!ResultsLayout::validPair(pair) || row < 0 || row >= kPairRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(cells<0>()[pair][row], ResultCell{value, range, state}, notify, p);
    });
}

int DmmResultBlock::setWireCell(int wire, int row, std::uint16_t value, std::uint8_t range,
                                std::uint8_t state, int notify) {
    if (!ResultsLayout::validWire(wire) || row < 0 || row >= kWireRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(cells<1>()[wire][row], ResultCell{value, range, state}, notify, p);
    });
}

int DmmResultBlock::clearLocked(int notify, PendingNotifications& pending) {
    const int changed = ResultBlock::clearLocked(notify, pending);
    // The notice goes to the owning store's DMM display, or to DmmDataChanged when the block has
    // no owner.
    if (changed) pending.add(owner() ? owner()->dmmDisplay() : &DmmDataChanged);
    return changed;
}

} // namespace jobdb
