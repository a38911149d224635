/*
 * The manual FDR screen's worker body. run puts the front end on the FDR input path and then takes
 * one of three branches: it calibrates, it reports that no calibration is available, or it
 * measures rounds of pairs through PairRounds. It then puts the front end back as it was. Each
 * pair gets a Short sweep under FdrMode 0 and, only if that sweep completed, a Long sweep under
 * FdrMode 4. store then files the traces in the live FDR slot, or passes them to the screen when
 * the pair has no slot. calibrating_, read once per run, decides whether sweep builds a trace or
 * leaves the raw result.
 */
#include "passes/fdr/FdrPass.h"

#include "passes/fdr/FdrModeScope.h"
#include "passes/fdr/FdrStandardsCheck.h"

#include "core/boards/analog/AnalogSettings.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <string>

// Wires outside 1-8 and a wire with itself are turned away before WireMap is asked. For example
// (1, 1), the short standard's pair, gives -1.
int FdrPass::slotOf(int a, int b) {
    if (a < 1 || a > 8 || b < 1 || b > 8 || a == b) return -1;
    int natural = -1;
    return WireMap::wiresToNaturalPair(a, b, &natural) ? natural : -1;
}

FdrPass::FdrPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), rounds_(screen, worker, parts.wireMap, parts.balanced) {}

void FdrPass::run() {
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The FDR path bits are ORed into the current mode, so its other bits stay set. mode and level
    // are kept so they can be put back at the end, and the stop event lets a stop cut the tries
    // short.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kFdrInputPath), 0, kModeTries, &worker_.stopEvent());

    calibrating_ = screen_.calibrating();
    if (calibrating_) {
        // FdrMode is set to 0 first, so each standard's FdrModeScope saves 0 and puts 0 back.
        FdrMode.set(0, 0);
        if (!calibrate()) plat::debugRaw("FDR calibration not completed: the previous calibration stays\r\n");
    } else if (!parts_.calibration.ensureInModel(kBlockTries, &worker_.stopEvent())) {
        // A board silent since start-up gave no calibration, and a trace without one would be flat.
        if (!worker_.shouldStop(0)) screen_.calibrationMissing();
    } else {
        // measurePair returns false only when a sweep was stopped.
        rounds_.run([this](std::uint8_t a, std::uint8_t b) { return measurePair(a, b); });
    }
    // This runs after every branch, so the mode select is always restored with FdrMode at 0.
    FdrMode.set(0, 0);
    // Put back whatever ended the run (a stop must not leave the front end parked), within the time the
    // leave-taking gives it.
    parts_.modeSelect.setMode(mode, level, kModeTries, &worker_.putBackCancel());
    screen_.finished();
}

bool FdrPass::measurePair(std::uint8_t a, std::uint8_t b) {
    // The scopes close in reverse order: longRange puts back 0, then measuring puts back whatever
    // was set before. A Short sweep that gave up skips the Long sweep and leaves the record empty.
    FdrModeScope measuring(0, 0);
    FdrSweepSend::Outcome done = sweep(0, a, b);
    if (done == FdrSweepSend::Outcome::Done) {
        FdrModeScope longRange(4, 0);
        done = sweep(1, a, b);
    }
    // Only a stop leaves the pair unstored. A pair given up still stores its empty record.
    if (done == FdrSweepSend::Outcome::Stopped) return false;
    // A pair given up keeps no traces (an older round's would pass for this one's) and the run goes on.
    store(a, b, done == FdrSweepSend::Outcome::Done);
    return true;
}

FdrSweepSend::Outcome FdrPass::sweep(int range, std::uint8_t a, std::uint8_t b) {
    const FdrRangeSettings s = range == 0 ? parts_.config.getShort() : parts_.config.getLong();
    // A sweep covers 1024 points, which is start plus 1023 steps. For example, start 100 and step
    // 2 give stop 2146. The cast keeps the low 16 bits.
    const auto stop = static_cast<std::uint16_t>(s.start + s.step * 1023);
    const FdrSweepSend::Outcome done = FdrSweepSend::send(parts_.fdr, parts_.sweep, worker_,
                                                          {range, a, b, s.start, stop, s.step, s.dwell},
                                                          {kSweepWaitMs, kBusyPollMs}, resent_);
    // A calibration keeps the raw result for the commit; a measurement builds the trace.
    if (done == FdrSweepSend::Outcome::Done && !calibrating_) parts_.fdr.processResults();
    return done;
}

bool FdrPass::calibrate() {
    // Each standard fills two blocks, at (range * 3 + k) * 2 and the one after it. For example,
    // the Long load (range 1, k 2) fills blocks 10 and 11. Its FdrMode is k + 1 + range * 4, so
    // the Short standards use 1-3 and the Long standards use 5-7.
    std::vector<Block> blocks(FdrCalibrationStore::kBlocks);
    for (std::size_t range = 0; range < 2; ++range) {
        for (std::size_t k = 0; k < kStandards.size(); ++k) {
            const std::size_t first = (range * kStandards.size() + k) * 2;
            FdrModeScope standard(static_cast<std::uint8_t>(k + 1 + range * 4), 0);
            if (sweep(static_cast<int>(range), kStandards[k].a, kStandards[k].b) != FdrSweepSend::Outcome::Done)
                return false;
            parts_.fdr.getRawBuffers(blocks[first], blocks[first + 1]);
            // Point 0 of each block is zeroed; FdrStandardsCheck starts at point 1 or later.
            blocks[first][0] = 0;
            blocks[first + 1][0] = 0;
        }
    }
    const FdrRangeSettings shortRange = parts_.config.getShort(), longRange = parts_.config.getLong();
    const FdrStandardsCheck::Verdict verdict =
        FdrStandardsCheck::check(blocks, shortRange.skip, longRange.skip);
    if (verdict.fault != FdrStandardsCheck::Fault::None) {
        plat::debugRaw("FDR calibration refused: %s\r\n", verdict.why.c_str());
        screen_.calibrationRefused(FdrStandardsCheck::refusalText(verdict.fault));
        return false;
    }
    return commitCalibration(blocks);
}

bool FdrPass::commitCalibration(const std::vector<Block>& blocks) {
    // All six standards are in: the board's blocks, the model and the file, without a cancel object,
    // so a stop now cannot leave the board half written.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!parts_.block.write(static_cast<std::uint8_t>(i), FdrCalibrationStore::kBlockSize, blocks[i].data(),
                                kBlockTries, nullptr)) {
            plat::debugRaw("FDR calibration block %u not written\r\n", static_cast<unsigned>(i));
            return false;
        }
    // The file contents are the twelve blocks placed back to back in index order.
    std::vector<std::uint8_t> contents;
    contents.reserve(blocks.size() * FdrCalibrationStore::kBlockSize);
    for (const Block& b : blocks)
        contents.insert(contents.end(), b.begin(), b.end());
    if (!parts_.calibration.takeFileContents(contents)) return false;
    // The model is loaded even if the file write below fails; the return value reports only the
    // file write.
    parts_.calibration.loadIntoModel();
    FdrMode.set(0, 0);
    return parts_.calibration.writeFDRCalibFile();
}

void FdrPass::store(std::uint8_t a, std::uint8_t b, bool measured) {
    jobdb::ManualResults::FdrRecord record;
    // An unmeasured pair keeps a default record, one with no traces flagged.
    if (measured) takeTraces(record);

    const int natural = slotOf(a, b);
    // A pair with no slot is handed to the screen and nothing is written to the results.
    if (natural < 0) {
        screen_.pairlessStored(record);
        return;
    }
    parts_.results.write(jobdb::ManualResults::Live,
                         [&](jobdb::ManualResults::Parts& p) { p.fdr[static_cast<std::size_t>(natural)] = record; });
    // The notification comes after the write, so the screen repaints from the new record.
    parts_.results.notify(0);
    int row = natural;
    // The screen is given the row in wire order, converted from the natural slot.
    parts_.wireMap.naturalToOrderedPair(natural, &row);
    screen_.pairStored(row);
}

void FdrPass::takeTraces(jobdb::ManualResults::FdrRecord& record) const {
    std::size_t count = 0;
    // The 80K trace is the Short range and the 20K trace is the Long range. Each copy is cut to
    // the record's array size.
    const double* shortTrace = parts_.fdr.get80KTrace(count);
    std::copy_n(shortTrace, std::min(count, record.shortTrace.size()), record.shortTrace.begin());
    const double* longTrace = parts_.fdr.get20KTrace(count);
    std::copy_n(longTrace, std::min(count, record.longTrace.size()), record.longTrace.begin());
    // FdrPlotModel reads twoTraces as "the Long trace is present" and status as "the Short trace
    // is present".
    record.twoTraces = 1;
    record.status = 1;
}
