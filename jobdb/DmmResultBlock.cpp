#include "jobdb/DmmResultBlock.h"

#include "jobdb/DualLock.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/SequenceResults.h"

namespace jobdb {

namespace {

int readCell(const ResultCell* cell, std::uint16_t* value, std::uint8_t* range, std::uint8_t* state) {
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
        return readCell(ok ? &pairs_[pair][row] : nullptr, value, range, state);
    });
}

int DmmResultBlock::getWireCell(int wire, int row, std::uint16_t* value, std::uint8_t* range,
                                std::uint8_t* state) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validWire(wire) && row >= 0 && row < kWireRows;
        return readCell(ok ? &wires_[wire][row] : nullptr, value, range, state);
    });
}

int DmmResultBlock::setPairCell(int pair, int row, std::uint16_t value, std::uint8_t range,
                                std::uint8_t state, int notify) {
    if (!ResultsLayout::validPair(pair) || row < 0 || row >= kPairRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(pairs_[pair][row], ResultCell{value, range, state}, notify, p);
    });
}

int DmmResultBlock::setWireCell(int wire, int row, std::uint16_t value, std::uint8_t range,
                                std::uint8_t state, int notify) {
    if (!ResultsLayout::validWire(wire) || row < 0 || row >= kWireRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(wires_[wire][row], ResultCell{value, range, state}, notify, p);
    });
}

void DmmResultBlock::copyTo(DmmResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void DmmResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<DmmResultBlock*>(&other); o && o != this) {
        o->pairs_ = pairs_;
        o->wires_ = wires_;
    }
}

int DmmResultBlock::clearLocked(int notify, PendingNotifications& pending) {
    const int changed = ResultBlock::clearLocked(notify, pending);
    if (changed) pending.add(owner() ? owner()->dmmDisplay() : &DmmDataChanged);
    return changed;
}

void DmmResultBlock::resetDataLocked() {
    for (auto& cells : pairs_)
        cells.fill(ResultCell{});
    for (auto& cells : wires_)
        cells.fill(ResultCell{});
}

bool DmmResultBlock::holdsNoValueLocked() const {
    for (const auto& cells : pairs_)
        for (const auto& c : cells)
            if (c.holdsValue()) return false;
    for (const auto& cells : wires_)
        for (const auto& c : cells)
            if (c.holdsValue()) return false;
    return true;
}

} // namespace jobdb
