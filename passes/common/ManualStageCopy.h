#pragma once
// Save Data to a Target: the active manual screen's results of every pair copied into the result block
// of its test family in one stage of a sequence, each change notified. Each test kind has its rule:
//   1 NLJD        always into Open Circuit; per pair the 2nd and 3rd harmonic levels with the set-up power.
//   2 RF spectrum the stage's spectrum block reset first; per pair the flag (1 data, 255 no data) and
//                 the spectrum record.
//   3 RF level    per pair the level byte; a level above 128 is stored as 0.
//   5 FDR         into Disconnected or Open Circuit when chosen, else End of Line; per pair holding a
//                 trace, flag 1 (one trace) or 3 (two traces) and the traces.
//   6 DMM         per pair the five pair functions, per wire the two wire functions at the wire's
//                 natural position; then the DMM display is told.
//   8 Audio       per pair the audio level with correlation 0.
// Every other kind (the RF antenna levels among them) has no stage to go into: nothing is copied.

#include "jobdb/ManualResults.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

class ManualStageCopy {
public:
    enum Kind : int { Nljd = 1, RfSpectrum = 2, RfLevel = 3, RfAntenna = 4, Fdr = 5, Dmm = 6, Audio = 8 };

    // The stage that receives a kind's data when `stage` was chosen; -1 for a kind without a rule.
    static int targetStage(int kind, int stage);
    // Copies the live set of `results`; false (nothing touched) for a kind without a rule.
    static bool copy(int kind, int stage, const jobdb::ManualResults& results, jobdb::SequenceResults& sequence,
                     std::uint8_t nljdPower);
};
