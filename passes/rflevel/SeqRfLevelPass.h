#pragma once
// The sequence RF level and antenna screens' worker bodies, over the shared measurement step.
//
// RF level: the stream set idle (128) on the selected pair; then every pair of the eight wires in the
// current wire order (a pair with a missing wire skipped) measured on the line input, its peak stored
// in the current stage's RF level block and the row told to the screen; a refused setting ends the
// pass. Antenna: the antenna stream set idle (160) on the selected pair, one measurement of the
// antenna input, its peak stored in the chosen band's value of the current stage's antenna block (the
// other band kept). Both send their idle setting again (two tries) whatever ended the run.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics.

#include "passes/rflevel/RfLevelStep.h"

#include "core/model/WorkerThread.h"
#include "core/wires/WireMap.h"
#include "jobdb/RfAntennaResultBlock.h"
#include "jobdb/RfLevelResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

class SeqRfLevelPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual int stage() const = 0;              // the current stage, read once as the run starts
        virtual std::uint16_t selectedPair() const = 0; // primary << 8 | secondary
        virtual int band() const = 0;               // antenna: 0 low (the RF probe), 1 high (microwave)
        virtual void pairStored(int row) = 0;       // the row (in the wire order; 0 for the antenna)
        virtual void finished() = 0;                // end of the run: the post-when-finished post
    };
    struct Parts {
        RfLevelConfig& config;
        RfLevelHistory& history;
        WireMap& wireMap;
        jobdb::SequenceResults& results;
    };

    static constexpr std::uint32_t kAfterPassMs = 300;

    static jobdb::RfLevelResultBlock* levelBlock(jobdb::SequenceResults& results, int stage);
    static const jobdb::RfLevelResultBlock* levelBlock(const jobdb::SequenceResults& results, int stage);
    static jobdb::RfAntennaResultBlock* antennaBlock(jobdb::SequenceResults& results, int stage);
    static const jobdb::RfAntennaResultBlock* antennaBlock(const jobdb::SequenceResults& results, int stage);

    SeqRfLevelPass(Screen& screen, WorkerThread& worker, Parts parts);
    void runLevel();
    void runAntenna();

private:
    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    RfLevelStep step_;
};
