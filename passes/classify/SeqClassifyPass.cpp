/*
 * Runs the sequence classification on the worker. It saves the front end's mode and level, parks
 * it on the input path and silences the speaker. It then runs the balance pass and the four DMM
 * rows as the options ask, restores both boards side by side, and calls finished. Every cell goes
 * through store(), which writes the stage-2 classify block, notifies the sequence observers and
 * reports the row. The resistance row reads back DC and AC cells stored earlier in that block.
 */
#include "passes/classify/SeqClassifyPass.h"

#include "passes/classify/BalancePass.h"
#include "passes/dmm/DmmCellMath.h"
#include "passes/dmm/DmmResultCell.h"

#include "core/boards/smc/SpeakerSilence.h"
#include "core/codecs/DmmRanging.h"
#include "core/feature/BoardCommand.h"
#include "core/model/SideBySide.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

using F = DmmFunction;

// A stage without a classify block, or with a block of another type, gives null; store() then
// skips the write and measureDmm() skips the read.
jobdb::ClassifyResultBlock* SeqClassifyPass::blockOf(jobdb::SequenceResults& results) {
    return dynamic_cast<jobdb::ClassifyResultBlock*>(
        results.stageAt(kStage).block(jobdb::TestFamily::Classify));
}

const jobdb::ClassifyResultBlock* SeqClassifyPass::blockOf(const jobdb::SequenceResults& results) {
    return dynamic_cast<const jobdb::ClassifyResultBlock*>(
        results.stageAt(kStage).block(jobdb::TestFamily::Classify));
}

bool SeqClassifyPass::allowsResistance(const jobdb::ResultCell& dc, const jobdb::ResultCell& ac) {
    if (dc.state == jobdb::ResultsLayout::kSkippedState || ac.state == jobdb::ResultsLayout::kSkippedState)
        return false;
    return DmmCellMath::allowsResistance(DmmResultCell::fromResultCell(dc, F::Vdc),
                                         DmmResultCell::fromResultCell(ac, F::Vac));
}

// The meter shares the pass's waits and the worker's stop event and gets a resend pause of 0, so a
// sweep without an answer is sent again at once.
SeqClassifyPass::SeqClassifyPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), waits_(worker),
      meter_({parts.fdr, parts.sweep}, waits_, &worker.stopEvent(), 0) {}

void SeqClassifyPass::run() {
    const std::uint8_t options = screen_.testOptions();
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The level asked last is given back as the run ends.
    SpeakerSilence speaker(parts_.volume, worker_);
    // The input-path bits are added to the saved mode with level 0; the saved mode and level are
    // what the put-back restores.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kInputPath), 0, BoardCommand::kRunTries,
                              &worker_.stopEvent());
    speaker.silence(kRestoreTries);

    // A stop that came before any test skips both passes, but the put-back below still runs.
    bool goOn = !waits_.shouldStop(0);
    if (goOn && (options & kLineBalance)) {
        debugLine("Starting IFOM test");
        // balanceDone is called only when the balance pass went through and no stop followed it.
        goOn = balancePass() && !waits_.shouldStop(0);
        if (goOn) screen_.balanceDone();
    }
    if (goOn && (options & kClassifyPairs)) {
        // ResRow has to come after DcRow and AcRow because it reads the cells they stored; a
        // failed row ends the loop and skips the rows after it.
        for (Row row : {DcRow, AcRow, SecondDcRow, ResRow}) {
            if (waits_.shouldStop(0)) break;
            debugLine(row == DcRow    ? "Starting VDC test"
                      : row == ResRow ? "Starting RES test"
                                      : "Starting VAC test");
            if (!dmmPass(row)) break;
        }
        // The DMM is left on DC volts for what follows.
        parts_.dmm.selectFunction(F::Vdc, DmmRanging::autoStartRange(F::Vdc), waits_, 0);
    }

    // Put back whatever ended the run (a stop must not leave the front end or the speaker parked), within
    // the time the leave-taking gives it.
    // Each board on its own: a silent analog board never keeps the speaker's level from the SMC.
    // Each board is let go as soon as its part is done: the screen's put-back of it may follow at once.
    SideBySide::run({[&] {
                         // The restore is cancelled by the put-back cancel event, not by the stop
                         // event that ended a stopped run.
                         parts_.modeSelect.setMode(mode, level, kRestoreTries, &worker_.putBackCancel());
                         worker_.releaseBoards(BoardLines::kAnalog);
                     },
                     [&] {
                         speaker.giveBack(kRestoreTries);
                         worker_.releaseBoards(BoardLines::kSmc);
                     }});
    screen_.finished();
}

bool SeqClassifyPass::balancePass() {
    return BalancePass::run(parts_.wireMap, meter_, waits_, false,
                            [this](int natural, int row, const jobdb::ResultCell& cell) {
                                store(natural, row, BalanceRow, cell);
                            });
}

bool SeqClassifyPass::dmmPass(Row row) {
    // The second DC reading is taken under the AC set-up: the DMM is selected for AC volts, and the
    // measurement reads DC volts from there.
    const F select = row == DcRow ? F::Vdc : row == ResRow ? F::Res : F::Vac;
    // A failed function selection ends the row as a failure, the same as a failed measurement.
    if (!parts_.dmm.selectFunction(select, DmmRanging::autoStartRange(select), waits_, 0)) return false;
    for (int index = 0; index < WireMap::kPairs; ++index) {
        if (waits_.shouldStop(0)) return false;
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(index, &a, &b) || !parts_.wireMap.arePairWiresAvailable(a, b))
            continue;
        int natural = -1;
        // Cells are keyed by natural pair while the screen is given the wire-order index, so the
        // block stays in natural order whatever the wire order.
        if (!WireMap::wiresToNaturalPair(a, b, &natural)) continue;
        const std::optional<jobdb::ResultCell> cell = measureDmm(row, a, b, natural);
        if (!cell) return false;
        store(natural, index, row, *cell);
    }
    // The final kAfterPassMs wait means a stop that comes right after the last pair still marks
    // the row as failed.
    return !waits_.shouldStop(kAfterPassMs);
}

std::optional<jobdb::ResultCell> SeqClassifyPass::measureDmm(Row row, std::uint8_t a, std::uint8_t b,
                                                             int natural) {
    if (row == ResRow) {
        jobdb::ResultCell dc, ac;
        // Without a block, dc and ac keep their default values and allowsResistance decides on
        // those.
        if (const jobdb::ClassifyResultBlock* block = blockOf(parts_.results)) {
            block->getCell(natural, DcRow, &dc.value, &dc.range, &dc.state);
            block->getCell(natural, AcRow, &ac.value, &ac.range, &ac.state);
        }
        if (!allowsResistance(dc, ac)) {
            debugLine("Voltage levels above threshold -- skipping RES test");
            // A skipped cell is returned, not nullopt, so the row goes on to the next pair.
            return jobdb::ResultCell{0, 0, jobdb::ResultsLayout::kSkippedState};
        }
    }
    const F function = row == AcRow ? F::Vac : row == ResRow ? F::Res : F::Vdc;
    const std::optional<DmmReading> reading =
        parts_.dmm.measure(function, a, b, AnalogDMM::Worker{waits_, &worker_.stopEvent()}, std::nullopt);
    // nullopt on a stop or a failed read makes dmmPass return false, which ends the remaining
    // rows.
    if (!reading) return std::nullopt;
    return DmmResultCell::toResultCell(*reading);
}

void SeqClassifyPass::store(int natural, int row, Row cellRow, const jobdb::ResultCell& cell) {
    if (jobdb::ClassifyResultBlock* block = blockOf(parts_.results))
        block->setCell(natural, cellRow, cell.value, cell.range, cell.state, 1);
    parts_.changed.notify(0);
    screen_.pairStored(row);
}

void SeqClassifyPass::debugLine(const char* text) const {
    if (!screen_.debugOutput()) return;
    plat::debugRaw("%08X ::\t\t%s\r\n", plat::tickCount(), text);
}
