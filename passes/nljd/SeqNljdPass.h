#pragma once
// The sequence NLJD screen's worker body: the transmitter set idle on the selected pair, then every
// pair of the eight wires in the current wire order (a pair with a missing wire skipped) measured for
// both harmonics at the screen's power into the NLJD block of the Open Circuit stage (3), whatever
// the current stage: the power with each reading that came, the stored value of a reading that did
// not. A pair without any reading keeps the power alone, which marks it measured without a reading. A
// set-up the board refuses ends the pass; the end of the run is posted in every case.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics.

#include "passes/nljd/NljdStep.h"

#include "core/wires/WireMap.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

class SeqNljdPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint16_t selectedPair() const = 0; // primary << 8 | secondary
        virtual std::uint8_t power() const = 0;
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored entry
        virtual void finished() = 0;          // end of the run: the post-when-finished post
    };
    struct Parts {
        NljdConfig& config;
        NljdResult& result;
        WireMap& wireMap;
        jobdb::SequenceResults& results;
    };

    static constexpr int kStage = 3; // Open Circuit
    static constexpr std::uint32_t kAfterPassMs = 300;

    static jobdb::NljdResultBlock* block(jobdb::SequenceResults& results);
    static const jobdb::NljdResultBlock* block(const jobdb::SequenceResults& results);

    SeqNljdPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

private:
    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    NljdStep step_;
};
