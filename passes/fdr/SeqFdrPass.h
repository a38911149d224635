#pragma once
// The sequence FDR screen's worker body: parks the analog front end on the FDR's input path, then
// for every pair of the eight wires in the current wire order (a pair with a missing wire is skipped)
// makes a Short (80K) and a Long (20K) sweep and stores both traces with flag 3 in the FDR block of
// the stage the run writes: Disconnected or Open Circuit when that is the current stage, else End of
// Line. A run in a stage without an FDR block of its own (On Hook, Off Hook) clears the End of Line
// block first, so old traces never mix with new ones. The front end is put back at the end, whatever
// ended the run.
//
// A run on a model without the board's FDR calibration (a board silent since start-up) reads it first,
// as the start-up does; when neither the file nor the board gives it, the run measures nothing and the
// screen is told (every trace would be flat).
//
// A sweep whose result does not come within 20 polls is sent again, a bounded number of times
// (FdrSweepSend); a pair without a result is then marked as holding no data (flag 255) and the pass goes
// on to the next.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/FdrCalibrationStore.h"
#include "core/model/WorkerThread.h"
#include "core/wires/WireMap.h"
#include "passes/fdr/FdrSweepSend.h"
#include "jobdb/FdrResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <atomic>
#include <cstdint>

class SeqFdrPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual int stage() const = 0;        // the current stage, read once as the run starts
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored record
        virtual void finished() = 0;          // end of the run: the post-when-finished post
        // No calibration in the file or from the board: nothing was measured (FdrPass::kMissingText).
        virtual void calibrationMissing() {}
    };
    struct Parts {
        AnalogFDR& fdr;
        AnalogFDRSweep& sweep;
        WireMap& wireMap;
        AnalogModeSelect& modeSelect;
        FdrCalibrationStore& calibration;
        jobdb::SequenceResults& results;
    };

    static constexpr std::uint8_t kFdrInputPath = 0x38;
    static constexpr std::uint32_t kModeTries = 5;
    // The two sweeps as the sequence screen sends them.
    static constexpr std::uint16_t kSweepStart = 1, kShortStop = 4096, kLongStop = 1024;
    static constexpr std::uint8_t kShortStep = 4, kLongStep = 1, kDwell = 10;
    static constexpr int kBusyPolls = 20;
    static constexpr std::uint32_t kBusyPollMs = 200;
    static constexpr std::uint32_t kAfterPassMs = 300;
    static constexpr std::uint8_t kNoData = 255;
    static constexpr std::uint8_t kBothTraces = 3; // flag bit 0 the Short trace, bit 1 the Long trace

    // The stage whose FDR block a run in `current` writes.
    static int stageOf(int current) { return current == 2 || current == 3 ? current : 4; }
    // That stage's FDR block of a sequence.
    static jobdb::FdrResultBlock* blockOf(jobdb::SequenceResults& results, int stage);
    static const jobdb::FdrResultBlock* blockOf(const jobdb::SequenceResults& results, int stage);

    SeqFdrPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    // How many sweeps were sent again because their result did not come in time (for the tests).
    std::uint32_t resentSweeps() const { return resent_.load(); }

private:
    void measurePairs();
    // One sweep of a range (0 Short, 1 Long) on the pair, until its result came or the pair is given up.
    FdrSweepSend::Outcome sweep(int range, std::uint8_t a, std::uint8_t b);
    // A pair whose sweep gave no result: marked as holding no data (the row told), and the pass goes on.
    void giveUp(int row, std::uint8_t a, std::uint8_t b);
    void store(int row, std::uint8_t a, std::uint8_t b);

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    int stage_ = 4;
    std::atomic<std::uint32_t> resent_{0}; // read by other threads while a run goes on
};
