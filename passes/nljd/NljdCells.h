#pragma once
// What the NLJD lists show: per pair and harmonic (0 the 2nd, 1 the 3rd) the last and the highest
// level in the compare view, from the manual results' live and reference records, or the level from
// the Open Circuit stage's NLJD blocks of the live and reference sequences. Levels of 256 and above
// (65535) are no level.

#include "passes/rflevel/RfLevelCells.h"

#include "jobdb/ManualResults.h"
#include "jobdb/SequenceResults.h"

#include <optional>

namespace NljdCells {

struct Levels {
    std::optional<int> last;
    std::optional<int> highest;
    bool operator==(const Levels&) const = default;
};

Levels manual(const jobdb::ManualResults& results, int natural, int harmonic, RfLevelCells::View view);
// B from the live sequence (compareLive) or the reference; both sides from stage 3.
std::optional<int> sequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                            bool compareLive, RfLevelCells::View view, int natural, int harmonic);

} // namespace NljdCells
