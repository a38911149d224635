#pragma once
// The manual RF spectrum screen's worker body. Sweep: rounds of pairs (all, balanced or the single
// test pair), each pair swept over the whole band or the selected span into its live record of the
// manual results (a pair without a pair slot into the screen's own record), repeated while the run is
// continuous or the pairs choice changed. Analyze: the window round the marker on the test pair until
// a stop. The audio input is captured throughout; at the end the receiver gets the default set-up
// for the selected pair.
//
// A record is marked as holding data when its first block arrives; the screen is told the row, and
// the results store's notification repaints. Everything here runs on the worker thread; the screen
// answers from atomics and reaches its windows only by posting.

#include "passes/common/PairRounds.h"
#include "passes/rfspectrum/RfAnalyzeLoop.h"
#include "passes/rfspectrum/RfPairSweep.h"
#include "passes/rfspectrum/RfRanges.h"

#include "core/audio/AudioInput.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

class RfSpectrumPass {
public:
    using Record = RfPairSweep::Record;
    class Screen : public PairRounds::Screen {
    public:
        virtual bool analyzing() const = 0;    // read once, as the run starts
        virtual bool selectedSpan() const = 0; // read at each pair
        virtual void setRetune() = 0;
        virtual bool takeRetune() = 0;
        virtual void pairStored(int row) = 0; // a record received data (its row in the wire order)
        virtual void pairlessStored(const Record& record) = 0;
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
        BalancedPairs& balanced;
        jobdb::ManualResults& results;
        RfRanges& ranges;
    };

    static constexpr std::uint8_t kAllPairs = PairRounds::kAllPairs, kBalancedPairs = PairRounds::kBalancedPairs,
                                  kSinglePair = PairRounds::kSinglePair;
    static constexpr std::uint32_t kDefaultTries = 5;

    // The pair slot of two of the wires 1-8; -1 for any other pair.
    static int slotOf(int a, int b);
    // The span a sweep covers: the whole band, or the displayed span from a low edge where blocks start.
    static RfSpan sweepSpan(bool selected, const RfSpan& displayed);
    // The default set-up (flags 128, the whole band) for a pair, 5 tries.
    static int configureDefault(RfSpectrumConfig& config, std::uint8_t a, std::uint8_t b,
                                plat::Event* cancel = nullptr);

    RfSpectrumPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    const RfPairSweep& pairSweep() const { return sweep_; }
    const RfAnalyzeLoop& analyzeLoop() const { return analyze_; }

private:
    bool sweepPair(std::uint8_t a, std::uint8_t b);

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    RfPairSweep sweep_;
    RfAnalyzeLoop analyze_;
    PairRounds rounds_;
    Record record_{};
};
