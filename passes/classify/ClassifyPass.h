#pragma once
// The manual classification screen's worker body: parks the analog front end on the FDR's input path
// (level 0) and silences the speaker, then measures the line balance of every pair of the eight wires
// in the current wire order whose wires are both available; the first pair measured is measured twice,
// the second result standing. Each value goes into the live "Balanced" cell of the screen's table,
// whose notification repaints the list. A pair that never answers is marked so and the pass goes on.
// A sweep that cannot be sent, or a stop, ends the pass; the front end and the speaker are put back
// whatever ended it.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/classify/ClassifyTable.h"
#include "passes/classify/LineBalanceMeter.h"
#include "passes/dmm/DmmPass.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/smc/Volume.h"
#include "core/model/WorkerThread.h"
#include "core/wires/WireMap.h"

#include <atomic>
#include <cstdint>

class ClassifyPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual bool debugOutput() const = 0;
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored cell
        virtual void finished() = 0;          // end of the run: the post-when-finished post
    };
    struct Parts {
        AnalogFDR& fdr;
        AnalogFDRSweep& sweep;
        WireMap& wireMap;
        AnalogModeSelect& modeSelect;
        Volume& volume;
        ClassifyTable& table;
    };

    static constexpr std::uint8_t kBalanceInputPath = 56; // front-end bits 3-5
    static constexpr std::uint32_t kRestoreTries = 5;
    static constexpr std::uint32_t kResendPauseMs = 100;

    ClassifyPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();
    // True when the last run's pass went through every pair without a stop or a failed sweep.
    bool passSucceeded() const { return succeeded_.load(); }
    std::uint32_t resentSweeps() const { return meter_.resentSweeps(); }

private:
    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    DmmPass::Waits waits_;
    LineBalanceMeter meter_;
    std::atomic<bool> succeeded_{false};
};
