#pragma once
// The sequence RF spectrum screen's worker body. Sweep: every pair of the eight wires in the current
// wire order (a pair with a missing wire is skipped) swept over the whole band straight into its
// record of the current stage's RF spectrum block of the live sequence: flag 255 as it starts, 1 once
// a block arrived. A set-up the receiver does not take ends the pass. Analyze: the window round the
// marker on the selected pair until a stop. The audio input is captured throughout; at the end the
// receiver gets the default set-up for the selected pair.
//
// Everything here runs on the worker thread; the screen answers from atomics and reaches its windows
// only by posting.

#include "passes/rfspectrum/RfAnalyzeLoop.h"
#include "passes/rfspectrum/RfPairSweep.h"
#include "passes/rfspectrum/RfRanges.h"

#include "core/audio/AudioInput.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/wires/WireMap.h"
#include "jobdb/RfSpectrumResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

class SeqRfSpectrumPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual int stage() const = 0;      // read once, as the run starts
        virtual bool analyzing() const = 0; // read once, as the run starts
        virtual bool takeRetune() = 0;
        virtual void pairStored(int row) = 0; // a record received data (its row in the wire order)
        virtual void windowDrawn() = 0;
        virtual void sweepDrawn() = 0;
        virtual void finished() = 0;
    };
    struct Parts {
        RfSpectrumConfig& config;
        RfSpectrumResult& result;
        AudioInput& audio;
        WirePairSelection& selection;
        WireMap& wireMap;
        jobdb::SequenceResults& results;
        RfRanges& ranges;
    };

    static constexpr std::uint32_t kAfterPassMs = 300;
    static constexpr std::uint8_t kHasData = 1;

    // A stage's RF spectrum block of a sequence (none for a stage outside 0..4).
    static jobdb::RfSpectrumResultBlock* blockOf(jobdb::SequenceResults& results, int stage);
    static const jobdb::RfSpectrumResultBlock* blockOf(const jobdb::SequenceResults& results, int stage);

    SeqRfSpectrumPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    const RfPairSweep& pairSweep() const { return sweep_; }
    const RfAnalyzeLoop& analyzeLoop() const { return analyze_; }

private:
    void sweepAllPairs();
    bool sweepPair(int row, std::uint8_t a, std::uint8_t b);

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    RfPairSweep sweep_;
    RfAnalyzeLoop analyze_;
    RfPairSweep::Record record_{};
    int stage_ = 0;
};
