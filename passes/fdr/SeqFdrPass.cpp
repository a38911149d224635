/*
 * Performs one sequence FDR run on the worker thread. run reads the stage once, saves the front
 * end's mode, switches it to the FDR input path and makes sure the calibration is present.
 * measurePairs then walks the wire order, sweeping each available pair Short then Long. store
 * keeps a pair whose sweeps both finish, and giveUp marks a failed pair as holding no data; both
 * write into the block of stage_, which run sets. The saved mode is restored last, then the screen
 * is told.
 */
#include "passes/fdr/SeqFdrPass.h"

#include "passes/fdr/FdrModeScope.h"
#include "passes/fdr/FdrPass.h"


#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

// store hands the double arrays to the block as raw bytes, so the record layout matches only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little, "the FDR records hold little-endian doubles");

jobdb::FdrResultBlock* SeqFdrPass::blockOf(jobdb::SequenceResults& results, int stage) {
    return dynamic_cast<jobdb::FdrResultBlock*>(results.stageAt(stage).block(jobdb::TestFamily::Fdr));
}

// Unlike the mutable overload, which gets only stageOf's 2, 3 or 4 from this pass, this one
// refuses stages outside 0..4. A block of another type casts to null.
const jobdb::FdrResultBlock* SeqFdrPass::blockOf(const jobdb::SequenceResults& results, int stage) {
    if (stage < 0 || stage > 4) return nullptr;
    return dynamic_cast<const jobdb::FdrResultBlock*>(results.stageAt(stage).block(jobdb::TestFamily::Fdr));
}

SeqFdrPass::SeqFdrPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts) {}

void SeqFdrPass::run() {
    const int current = screen_.stage();
    stage_ = stageOf(current);
    // Saved so that the put-back at the end restores exactly this mode and level.
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // Keeps the current mode bits and adds the FDR input path, at level 0.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode | kFdrInputPath), 0, kModeTries, &worker_.stopEvent());

    // Each stop check comes before the step it guards; a stop skips both branches and goes
    // straight to the put-back.
    if (!worker_.shouldStop(0) &&
        !parts_.calibration.ensureInModel(FdrPass::kBlockTries, &worker_.stopEvent())) {
        // A board silent since start-up gave no calibration, and a trace without one would be flat.
        if (!worker_.shouldStop(0)) screen_.calibrationMissing();
    } else if (!worker_.shouldStop(0)) {
        // The On Hook and Off Hook stages keep no traces: the End of Line block is written, so it is
        // cleared first.
        if (current != stage_)
            if (jobdb::FdrResultBlock* block = blockOf(parts_.results, stage_)) block->clear(1);
        measurePairs();
    }

    // Put back whatever ended the run (a stop must not leave the front end parked), within the time the
    // leave-taking gives it.
    parts_.modeSelect.setMode(mode, level, kModeTries, &worker_.putBackCancel());
    screen_.finished();
}

void SeqFdrPass::measurePairs() {
    for (int index = 0; index < WireMap::kPairs; ++index) {
        if (worker_.shouldStop(0)) return;
        std::uint8_t a = 0, b = 0;
        // Pairs that the wire order cannot map, or that have an unavailable wire, get neither a
        // record nor a row report.
        if (!parts_.wireMap.pairToWires(index, &a, &b)) continue;
        if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        // The Short sweep always starts from mode 0. The Long sweep runs under mode + 4 for modes
        // below 4, and modes of 4 and above are used unchanged.
        FdrMode.set(0, 1);
        FdrSweepSend::Outcome done = sweep(0, a, b);
        if (done == FdrSweepSend::Outcome::Done) {
            const std::uint8_t now = FdrMode.get();
            FdrModeScope longRange(static_cast<std::uint8_t>(now < 4 ? now + 4 : now), 1);
            done = sweep(1, a, b);
        }
        // A stop returns at once, without the wait after the pass. Any outcome other than Done or
        // Stopped gives the pair up.
        if (done == FdrSweepSend::Outcome::Stopped) return;
        if (done == FdrSweepSend::Outcome::Done)
            store(index, a, b);
        else
            giveUp(index, a, b);
    }
    worker_.shouldStop(kAfterPassMs);
}

FdrSweepSend::Outcome SeqFdrPass::sweep(int range, std::uint8_t a, std::uint8_t b) {
    const FdrSweepSend::Sweep s{range, a, b, kSweepStart, range == 0 ? kShortStop : kLongStop,
                                range == 0 ? kShortStep : kLongStep, kDwell};
    // The busy timeout is 20 polls of 200 ms, 4000 ms in all. resent_ is passed so the resends are
    // counted.
    const FdrSweepSend::Outcome done =
        FdrSweepSend::send(parts_.fdr, parts_.sweep, worker_, s, {static_cast<std::uint32_t>(kBusyPolls) * kBusyPollMs, kBusyPollMs}, resent_);
    if (done == FdrSweepSend::Outcome::Done) parts_.fdr.processResults();
    return done;
}

void SeqFdrPass::giveUp(int row, std::uint8_t a, std::uint8_t b) {
    const int natural = FdrPass::slotOf(a, b);
    jobdb::FdrResultBlock* block = blockOf(parts_.results, stage_);
    // A pair with no natural slot (negative) or a missing block is not recorded, and its row is
    // not reported.
    if (natural < 0 || !block) return;
    block->set(natural, kNoData, nullptr, nullptr, 1);
    screen_.pairStored(row);
}

void SeqFdrPass::store(int row, std::uint8_t a, std::uint8_t b) {
    const int natural = FdrPass::slotOf(a, b);
    jobdb::FdrResultBlock* block = blockOf(parts_.results, stage_);
    if (natural < 0 || !block) return;
    constexpr std::size_t kPoints = jobdb::ResultsLayout::kFdrTraceBytes / sizeof(double);
    // Zero-filled, so a shorter trace leaves trailing zeros, while a longer one is cut at kPoints
    // doubles (trace bytes / 8).
    std::array<double, kPoints> shortTrace{}, longTrace{};
    std::size_t count = 0;
    const double* s = parts_.fdr.get80KTrace(count);
    std::copy_n(s, std::min(count, kPoints), shortTrace.begin());
    const double* l = parts_.fdr.get20KTrace(count);
    std::copy_n(l, std::min(count, kPoints), longTrace.begin());
    block->set(natural, kBothTraces, reinterpret_cast<const std::uint8_t*>(shortTrace.data()),
               reinterpret_cast<const std::uint8_t*>(longTrace.data()), 1);
    screen_.pairStored(row);
}
