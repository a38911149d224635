#pragma once
// The sequence classification screen's worker body. Always into the classify block of stage 2
// (Disconnected) of the sequence, whatever the current stage. Parks the analog front end on the input
// path of the balance and the DMM (level 0) and silences the speaker; then, as the test options ask:
//   bit 7: the line-balance pass (row 4; a pair that never answers is marked and the pass goes on),
//          after which the screen shows the Connections panel;
//   bit 6: DC voltage (row 0), AC voltage (row 1), DC voltage again under the AC set-up (row 2) and
//          resistance (row 3), each only while no stop came and the one before succeeded. Resistance
//          is measured only where the pair's rows 0 and 1 hold values within +-0.1 V DC and
//          +-0.15 V AC; other pairs get value 0 with the skipped state.
// Each pass walks the pairs 0-27 in the current wire order, skips pairs with a missing wire, ends on a
// stop or a failed measurement, and succeeds unless stopped within 300 ms after the last pair. The
// front end and the speaker are put back whatever ended the run.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/classify/LineBalanceMeter.h"
#include "passes/dmm/DmmPass.h"

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/smc/Volume.h"
#include "core/model/Observable.h"
#include "core/model/WorkerThread.h"
#include "core/wires/WireMap.h"
#include "jobdb/ClassifyResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <atomic>
#include <cstdint>
#include <optional>

class SeqClassifyPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual std::uint8_t testOptions() const = 0; // read once as the run starts
        virtual bool debugOutput() const = 0;
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored cell
        virtual void balanceDone() = 0;       // the balance pass went through: show the Connections panel
        virtual void finished() = 0;          // end of the run: the post-when-finished post
    };
    struct Parts {
        AnalogDMM& dmm;
        AnalogFDR& fdr;
        AnalogFDRSweep& sweep;
        WireMap& wireMap;
        AnalogModeSelect& modeSelect;
        Volume& volume;
        jobdb::SequenceResults& results;
        Observable& changed; // told after every stored cell (the sequence data changed)
    };

    static constexpr int kStage = 2;
    static constexpr std::uint8_t kLineBalance = 0x80, kClassifyPairs = 0x40;
    enum Row { DcRow = 0, AcRow = 1, SecondDcRow = 2, ResRow = 3, BalanceRow = 4 };
    static constexpr std::uint8_t kInputPath = 0x38;
    static constexpr std::uint32_t kRestoreTries = 5;
    static constexpr std::uint32_t kAfterPassMs = 300;

    SeqClassifyPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();
    std::uint32_t resentSweeps() const { return meter_.resentSweeps(); }

    // The stage-2 classify block of a sequence.
    static jobdb::ClassifyResultBlock* blockOf(jobdb::SequenceResults& results);
    static const jobdb::ClassifyResultBlock* blockOf(const jobdb::SequenceResults& results);
    // Resistance may be measured on a pair whose stored DC and AC cells hold these.
    static bool allowsResistance(const jobdb::ResultCell& dc, const jobdb::ResultCell& ac);

private:
    bool balancePass();
    bool dmmPass(Row row);
    // The cell of one pair's DMM row; nothing on a stop or a failed measurement.
    std::optional<jobdb::ResultCell> measureDmm(Row row, std::uint8_t a, std::uint8_t b, int natural);
    void store(int natural, int row, Row cellRow, const jobdb::ResultCell& cell);
    void debugLine(const char* text) const;

    Screen& screen_;
    WorkerThread& worker_;
    Parts parts_;
    DmmPass::Waits waits_;
    LineBalanceMeter meter_;
};
