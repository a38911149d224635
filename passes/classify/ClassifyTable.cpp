/*
 * Guards the live and reference sets with one mutex. Each accessor bounds-checks its indices
 * before taking the lock, so an out-of-range read gives a default cell and an out-of-range write
 * is dropped.
 */
#include "passes/classify/ClassifyTable.h"

jobdb::ResultCell ClassifyTable::cell(Set set, int pair, int column) const {
    if (pair < 0 || pair >= kPairs || column < 0 || column >= kColumns) return {};
    std::lock_guard lock(mutex_);
    return sets_[set][static_cast<std::size_t>(pair)][static_cast<std::size_t>(column)];
}

void ClassifyTable::setCell(Set set, int pair, int column, const jobdb::ResultCell& cell) {
    if (pair < 0 || pair >= kPairs || column < 0 || column >= kColumns) return;
    std::lock_guard lock(mutex_);
    sets_[set][static_cast<std::size_t>(pair)][static_cast<std::size_t>(column)] = cell;
}

BalanceScale::Cells ClassifyTable::balanced(Set set) const {
    BalanceScale::Cells out;
    std::lock_guard lock(mutex_);
    for (std::size_t p = 0; p < out.size(); ++p)
        out[p] = sets_[set][p][kBalanced];
    return out;
}

// Copies the live balanced cells under the lock through balanced(), then reduces them after the
// lock is released.
std::uint16_t ClassifyTable::reference() const {
    return BalanceScale::referenceOf(balanced(Live));
}

void ClassifyTable::clear(Set set) {
    std::lock_guard lock(mutex_);
    for (Entry& e : sets_[set])
        e.fill(jobdb::ResultCell{});
}

void ClassifyTable::copy(Set from, Set to) {
    std::lock_guard lock(mutex_);
    // The whole set is assigned under the lock, so a reader going through the table sees either
    // the old set or the new one, never a mix.
    sets_[to] = sets_[from];
}

void ClassifyTable::swap() {
    std::lock_guard lock(mutex_);
    std::swap(sets_[Live], sets_[Reference]);
}
