#pragma once
// The manual NLJD screen's worker body: the transmitter set idle on the test pair, then rounds of
// pairs as the pairs choice asks (PairRounds); each pair measured for the chosen harmonics at the
// screen's power, its last and highest levels stored in the NLJD part of the manual results (whose
// notification repaints the list) and the row told to the screen. Between continuous rounds on a
// single pair the knob's run adjustment steps the pair in the wire order, and the set-up follows the
// new pair. The transmitter is set idle again whatever ended the run.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics.

#include "passes/common/PairRounds.h"
#include "passes/nljd/NljdStep.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

class NljdPass {
public:
    class Screen : public PairRounds::Screen {
    public:
        virtual std::uint8_t harmonics() const = 0; // 0 second, 1 third, 2 both; may change while running
        virtual std::uint8_t power() const = 0;
        virtual bool isPairModeReady() const = 0;
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored record
        virtual void finished() = 0;          // end of the run: the post-when-finished post
    };
    struct Parts {
        NljdConfig& config;
        NljdResult& result;
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        jobdb::ManualResults& results;
    };

    static constexpr std::uint8_t kSecond = 0, kThird = 1, kBoth = 2;
    static constexpr std::uint32_t kSettleMs = 100;

    NljdPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

private:
    bool measurePair(std::uint8_t a, std::uint8_t b);
    bool stepKnob();

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    NljdStep step_;
    PairRounds rounds_;
};
