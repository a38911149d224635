#include "jobdb/ClassifyResultBlock.h"

#include "jobdb/DualLock.h"

namespace jobdb {

int ClassifyResultBlock::getCell(int pair, int row, std::uint16_t* value, std::uint8_t* second,
                                 std::uint8_t* state) const {
    return withLockRead([&] {
        const bool ok = ResultsLayout::validPair(pair) && row >= 0 && row < kRows;
        const ResultCell c = ok ? cells_[pair][row] : ResultCell{};
        if (value) *value = c.value;
        if (second) *second = c.range;
        if (state) *state = c.state;
        return ok ? 1 : 0;
    });
}

int ClassifyResultBlock::setCell(int pair, int row, std::uint16_t value, std::uint8_t second,
                                 std::uint8_t state, int notify) {
    if (!ResultsLayout::validPair(pair) || row < 0 || row >= kRows) return 0;
    return withLock([&](PendingNotifications& p) {
        return setCellLocked(cells_[pair][row], ResultCell{value, second, state}, notify, p);
    });
}

void ClassifyResultBlock::copyTo(ClassifyResultBlock& other) const {
    if (&other == this) return;
    DualLock lock(mutex(), other.mutex());
    copyDataLocked(other);
}

void ClassifyResultBlock::copyDataLocked(ResultBlock& other) const {
    if (auto* o = dynamic_cast<ClassifyResultBlock*>(&other); o && o != this) {
        o->cells_ = cells_;
    }
}

void ClassifyResultBlock::resetDataLocked() {
    for (auto& cells : cells_)
        cells.fill(ResultCell{});
}

bool ClassifyResultBlock::holdsNoValueLocked() const {
    for (const auto& cells : cells_)
        for (const auto& c : cells)
            if (c.holdsValue()) return false;
    return true;
}

} // namespace jobdb
