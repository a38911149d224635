#pragma once
// The manual RF level screens' worker bodies.
//
// Line (the RF level screen): the stream set idle (128) on the test pair, then rounds of pairs as the
// pairs choice asks (PairRounds); each pair's level comes from the shared measurement step and is
// stored as the pair's live reading in the RF level part of the manual results (whose notification
// repaints the list), and the screen is told the row. A pair without a report keeps its old reading;
// a stream setting the board refuses ends the run. The closing setting (128, two tries) goes out
// whatever ended the run.
//
// Antenna (the antenna screen): the antenna stream set idle (160) on the test pair, then one sample
// (the antenna stream set up unless it runs, 250 ms), repeated while the run is continuous; the
// history and the last report carry what the screen draws. Closing setting 160.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics.

#include "passes/rflevel/RfLevelStep.h"
#include "passes/common/PairRounds.h"

#include "core/boards/analog/WirePairSelection.h"
#include "core/model/WorkerThread.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <cstdint>

class RfLevelPass {
public:
    class Screen : public PairRounds::Screen {
    public:
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored reading
        // The board refused the opening stream setting (the run ends at once).
        virtual void setupRefused() = 0;
        virtual void finished() = 0; // end of the run: the post-when-finished post
    };
    struct Parts {
        RfLevelConfig& config;
        RfLevelHistory& history;
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        jobdb::ManualResults& results;
    };

    static constexpr std::uint32_t kAntennaSampleMs = 250;

    RfLevelPass(Screen& screen, WorkerThread& worker, Parts parts);

    // The RF level screen's run (line input), and the antenna screen's.
    void runLine();
    void runAntenna();

private:
    bool measurePair(std::uint8_t a, std::uint8_t b);
    bool sampleAntenna(std::uint8_t a, std::uint8_t b);

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    RfLevelStep step_;
    PairRounds rounds_;
};
