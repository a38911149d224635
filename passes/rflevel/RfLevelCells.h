#pragma once
// What the RF level and antenna lists show: a pair's (or a band's) level in the compare view, from
// the manual results' live and reference readings or from the sequence stage blocks (A: the live
// sequence in the current stage; B: the live or the reference sequence in the compare stage).
// Levels of 256 and above (65535) are no level.

#include "jobdb/ManualResults.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>
#include <optional>

namespace RfLevelCells {

struct View {
    std::uint8_t compare = 0;    // 0 A, 1 B, 2 difference
    std::uint8_t difference = 0; // 0 A - B, 1 B - A, 2 | A - B |
};

struct SequenceChoice {
    int stage = 0;
    bool compareLive = false; // B from the live sequence
    int compareStage = 0;
    View view;
};

// The manual RF level list: the natural pair's live and reference readings.
std::optional<int> manual(const jobdb::ManualResults& results, int natural, View view);
// The sequence RF level list.
std::optional<int> sequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                            const SequenceChoice& choice, int natural);
// The sequence antenna list: band 0 low, 1 high.
std::optional<int> antenna(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                           const SequenceChoice& choice, int band);

} // namespace RfLevelCells
