#pragma once
// The manual FDR screen's worker body: parks the analog front end on the FDR's input path, measures
// rounds of pairs (all, balanced or the single test pair) with a Short and a Long sweep each, stores
// both traces of every pair in the FDR part of the manual results (whose notification repaints the
// screen) and tells the screen the row, repeats while the run is continuous or the pairs choice
// changed, and puts the front end back.
//
// A calibration run measures the three standards (open on wires 1-8, short on 1-1, load on 4-5, with
// the calibration load inserted) in both ranges and commits them only when all six succeeded: the
// board's blocks 0-11, the FDR model and "\kzo\FDRCALIB.DAT" together, and only when the standards are
// plausible (FdrStandardsCheck): standards measured without the load are refused and the screen told. A
// stopped, failed or refused calibration leaves the previous calibration everywhere, and it stores
// nothing in the pair records.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/common/PairRounds.h"
#include "passes/fdr/FdrSweepSend.h"

#include "core/boards/analog/AnalogFDR.h"
#include "core/boards/analog/AnalogFDRBlock.h"
#include "core/boards/analog/AnalogFDRSweep.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/FDRSweepConfig.h"
#include "core/boards/analog/FdrCalibrationStore.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/model/WorkerThread.h"
#include "core/wires/BalancedPairs.h"
#include "core/wires/WireMap.h"
#include "jobdb/ManualResults.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class FdrPass {
public:
    class Screen : public PairRounds::Screen {
    public:
        virtual bool calibrating() const = 0; // read once, as the run starts
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored record
        // The traces of a pair without a pair slot (the plot keeps them).
        virtual void pairlessStored(const jobdb::ManualResults::FdrRecord& record) = 0;
        virtual void finished() = 0; // end of the run: the post-when-finished post
        // The measured standards were refused, `text` telling why (FdrStandardsCheck::refusalText); the
        // old calibration stays. A screen that never calibrates need not hear of it.
        virtual void calibrationRefused(const char* text) { (void)text; }
        // No calibration in the file or from the board (a board silent since start-up): nothing was
        // measured, since every trace would be flat.
        virtual void calibrationMissing() {}
    };
    struct Parts {
        AnalogFDR& fdr;
        AnalogFDRSweep& sweep;
        AnalogFDRBlock& block;
        const FDRSweepConfig& config;
        FdrCalibrationStore& calibration;
        WirePairSelection& selection;
        WireMap& wireMap;
        BalancedPairs& balanced;
        AnalogModeSelect& modeSelect;
        jobdb::ManualResults& results;
    };

    static constexpr std::uint8_t kAllPairs = PairRounds::kAllPairs, kBalancedPairs = PairRounds::kBalancedPairs,
                                  kSinglePair = PairRounds::kSinglePair;
    static constexpr std::uint8_t kFdrInputPath = 0x38;
    static constexpr std::uint32_t kModeTries = 5;
    static constexpr std::uint32_t kBlockTries = 5;
    static constexpr std::uint8_t kSweepStart = AnalogFDRSweep::kSweep;
    static constexpr std::uint32_t kSweepWaitMs = 6000; // then the sweep is sent again (FdrSweepSend)
    static constexpr std::uint32_t kBusyPollMs = 20;
    // Calibration standards: FdrMode 1-3 on these wires.
    struct Standard {
        std::uint8_t a, b;
    };
    static constexpr std::array<Standard, 3> kStandards{{{1, 8}, {1, 1}, {4, 5}}};
    static constexpr const char* kMissingText =
        "No FDR calibration: the analog board has not given it.  Nothing measured.";

    // The pair slot (natural pair index) of two of the wires 1-8; -1 for any other pair (a wire against
    // the shield or earth lead, or a wire with itself), whose traces have no slot.
    static int slotOf(int a, int b);

    FdrPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

    // How many sweeps were sent again because their result did not come in time (for the tests).
    std::uint32_t resentSweeps() const { return resent_.load(); }

private:
    using Block = FdrCalibrationStore::Block;

    bool measurePair(std::uint8_t a, std::uint8_t b);
    bool calibrate();
    // One sweep of a range (0 Short, 1 Long) on the pair, until its result is complete or the pair is
    // given up (FdrSweepSend).
    FdrSweepSend::Outcome sweep(int range, std::uint8_t a, std::uint8_t b);
    bool commitCalibration(const std::vector<Block>& blocks);
    // The pair's record: its traces when measured, else an empty one (no data).
    void store(std::uint8_t a, std::uint8_t b, bool measured);
    void takeTraces(jobdb::ManualResults::FdrRecord& record) const;

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    PairRounds rounds_;
    std::atomic<std::uint32_t> resent_{0}; // read by other threads while a run goes on
    bool calibrating_ = false;
};
