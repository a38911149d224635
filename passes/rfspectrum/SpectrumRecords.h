#pragma once
// What the RF spectrum graphs and pair lists draw, copied out of the results under their locks: side
// A (the manual live records, or the live sequence's current stage) and side B (the manual reference
// records, or the compare stage of the live or reference sequence), 28 records each with a has-data
// flag in natural pair order, and the record of a swept pair without a pair slot. UI thread only.

#include "jobdb/ManualResults.h"
#include "jobdb/SequenceResults.h"

#include <array>
#include <cstdint>
#include <memory>

class SpectrumRecords {
public:
    static constexpr int kPairs = jobdb::ManualResults::kPairs;
    static constexpr std::size_t kBytes = 8498;
    using Record = std::array<std::uint8_t, kBytes>;
    struct Side {
        std::array<Record, kPairs> records{};
        std::array<bool, kPairs> hasData{};
    };
    struct SequenceChoice {
        int stage = 0;            // side A: this stage of the live sequence
        bool compareLive = false; // side B from the live sequence, else the reference
        int compareStage = 0;
    };

    SpectrumRecords();

    void takeManual(const jobdb::ManualResults& results);
    void takeSequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                      const SequenceChoice& choice);

    // Side 0 is A, side 1 is B.
    const Side& side(int side) const { return side == 1 ? *b_ : *a_; }
    bool hasData(int side, int slot) const;
    const Record* record(int side, int slot) const;

    // The record of a pair without a slot.
    void setPairless(const Record* record);
    const Record* pairless() const { return pairlessValid_ ? &pairless_ : nullptr; }

private:
    static void copyStage(const jobdb::SequenceResults& sequence, int stage, Side& side);

    std::unique_ptr<Side> a_, b_;
    Record pairless_{};
    bool pairlessValid_ = false;
};
