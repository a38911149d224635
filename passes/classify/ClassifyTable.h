#pragma once
// The manual classification screen's results: a live and a reference set of 28 pairs (natural pair
// order) of five cells each, the headings "Powered", "Active", "Bias", "Open" and "Balanced"; the
// line-balance test fills "Balanced". Nothing of it is stored in the job. The worker writes cells
// while the screen reads them: every access takes the table's lock, and a change is told through the
// table's notification (the screen repaints on the UI thread).

#include "passes/classify/BalanceScale.h"

#include "core/model/Observable.h"
#include "jobdb/ResultCell.h"

#include <array>
#include <mutex>

class ClassifyTable : public Observable {
public:
    enum Set { Live = 0, Reference = 1 };
    static constexpr int kColumns = 5;
    static constexpr int kBalanced = 4;
    static constexpr int kPairs = BalanceScale::kPairs;

    jobdb::ResultCell cell(Set set, int pair, int column) const;
    // Out of range: nothing happens.
    void setCell(Set set, int pair, int column, const jobdb::ResultCell& cell);
    // The "Balanced" cells of a set, by natural pair.
    BalanceScale::Cells balanced(Set set) const;
    // The smallest live balance value, 65535 without one.
    std::uint16_t reference() const;

    void clear(Set set);
    void copy(Set from, Set to);
    void swap();

private:
    using Entry = std::array<jobdb::ResultCell, kColumns>;
    mutable std::mutex mutex_;
    std::array<std::array<Entry, kPairs>, 2> sets_{};
};
