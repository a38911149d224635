/*
 * Runs the manual audio pass. It switches to each chosen pair, waits for audio recorded after the
 * switch, and records the highest peak over the dwell into the live results. run keeps calling
 * getValues while continuous mode lasts. getValues picks all pairs, the balanced list, or the
 * single test pair, and each pair goes through measurePair and store. A change of the pairs choice
 * in view 0 restarts measurement with peaks reset.
 */
#include "passes/audio/AudioPass.h"

#include "passes/audio/AudioBuffers.h"
#include "passes/common/PairKnobStepper.h"

#include "core/boards/analog/AnalogSettings.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <algorithm>

using jobdb::ManualResults;

AudioPass::AudioPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), waits_(worker), parts_(parts) {}

void AudioPass::run() {
    std::uint8_t count = 0;
    // view_ is set from the selection's pair mode once per run. It decides which result list the
    // cells go to.
    parts_.selection.getPairMode(view_, count);
    RunAdjustment.set(0.0, 1);
    parts_.selection.setPendingFlag(false);
    const std::uint16_t pair = screen_.testPair();
    // The screen's current pair is recorded as pending with the flag cleared, so the knob stepper
    // starts from it.
    parts_.selection.setPendingPair(static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF));
    lastChoice_ = screen_.pairsMode();

    int going = getValues(true);
    while (going == 1) {
        // A changed pairs choice re-runs the sweep with peaks reset instead of stepping the knob.
        if (view_ == 0 && screen_.pairsMode() != lastChoice_) {
            lastChoice_ = screen_.pairsMode();
            going = getValues(true);
            continue;
        }
        if (!screen_.continuousMode()) break;
        // When the knob stepper fails, the loop ends and the run finishes.
        if (screen_.isPairModeReady() &&
            !PairKnobStepper::step(waits_, parts_.selection, parts_.wireMap, screen_.testPair(),
                                   [this](std::uint16_t p) { screen_.setTestPair(p); }))
            break;
        going = getValues(false);
    }
    parts_.selection.setPendingFlag(false);
    // ReplyHold is cleared only when it is set.
    if (ReplyHold.get() != 0) ReplyHold.set(0, 1);
    screen_.finished();
}

int AudioPass::getValues(bool resetPeaks) {
    if (screen_.isAllSelected()) return listenAll(resetPeaks);
    if (view_ == 0 && screen_.pairsMode() == kBalancedPairs) return listenBalanced(resetPeaks);
    // 0 ends the run when no pair mode is ready.
    if (!screen_.isPairModeReady()) return 0;
    std::uint16_t pair = screen_.testPair();
    std::uint8_t pa = 0, pb = 0;
    // A pair the knob stepped to is taken now; the measurement connects it.
    if (parts_.selection.getPendingPair(pa, pb)) {
        pair = static_cast<std::uint16_t>(pa << 8 | pb);
        screen_.setTestPair(pair);
        parts_.selection.setPendingFlag(false);
    }
    const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
    // Logged whatever the debug setting, as the device does.
    plat::logAlways("getValues(Audio)::", "tpri=%d,tsec=%d", a, b);
    return measurePair(a, b, resetPeaks);
}

int AudioPass::listenAll(bool resetPeaks) {
    std::uint8_t mode = 0, count = 0;
    parts_.selection.getPairMode(mode, count);
    // Pair indices come from the selection's count. Indices without wires, or whose wires are
    // unavailable, are skipped.
    for (int index = 0; index < count; ++index) {
        if (waits_.shouldStop(0)) return 0;
        // Returning 1 lets run see the changed choice and restart with peaks reset.
        if (view_ == 0 && screen_.pairsMode() != lastChoice_) return 1;
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(index, &a, &b)) continue;
        if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        screen_.setTestPair(static_cast<std::uint16_t>(a << 8 | b));
        if (measurePair(a, b, resetPeaks) == 0) return 0;
    }
    // After a full sweep the pass waits kAfterPassMs. A stop during that wait ends the run.
    return waits_.shouldStop(kAfterPassMs) ? 0 : 1;
}

int AudioPass::listenBalanced(bool resetPeaks) {
    int n = 0;
    std::uint8_t as[BalancedPairs::kEntries], bs[BalancedPairs::kEntries];
    parts_.balanced.getAll(&n, as, bs, nullptr);
    // An empty balanced list ends the run.
    if (n == 0) return 0;
    for (int k = 0; k < n; ++k) {
        if (waits_.shouldStop(0)) return 0;
        // Leaving balanced mode returns 1 so run picks the new mode.
        if (screen_.pairsMode() != kBalancedPairs) return 1;
        if (!parts_.wireMap.arePairWiresAvailable(as[k], bs[k])) continue;
        screen_.setTestPair(static_cast<std::uint16_t>(as[k] << 8 | bs[k]));
        if (measurePair(as[k], bs[k], resetPeaks) == 0) return 0;
    }
    return waits_.shouldStop(kAfterPassMs) ? 0 : 1;
}

// Finds the result list and index for a pair. It returns false when the pair has no cell in the
// current view, and such pairs are measured but not stored.
bool AudioPass::cellOf(std::uint8_t a, std::uint8_t b, List& list, int& index) const {
    const bool wire = a >= 1 && a <= 8;
    if (view_ == 0 && wire && b >= 1 && b <= 8 && a != b) {
        list = List::Pairs;
        return WireMap::wiresToNaturalPair(a, b, &index) != 0;
    }
    // Shield and earth cells exist only with plusHW. Index a-1 puts wire 1 at position 0.
    if (parts_.selection.getPlusHW() == 0 || !wire) return false;
    if (view_ == 1 && b == kShieldLead) {
        list = List::Shield;
        index = a - 1;
        return true;
    }
    if (view_ == 2 && b == kEarthLead) {
        list = List::Earth;
        index = a - 1;
        return true;
    }
    return false;
}

int AudioPass::measurePair(std::uint8_t a, std::uint8_t b, bool resetPeaks) {
    // No settle after the switch. The buffer being recorded when the board reported the pair may hold
    // the pair before: the meters start after it (mostly already measured while the switch was awaited).
    if (!parts_.selection.syncPair(a, b, waits_, 0)) return 0;
    // Waits for a buffer that ended after the switch, so the meters never include audio from the
    // previous pair.
    if (!AudioBuffers::awaitEndAfter(parts_.audio, parts_.selection.changedAt(), worker_)) return 0;
    List list = List::Pairs;
    int index = 0;
    const bool hasCell = cellOf(a, b, list, index);
    // The cell is zeroed before measuring, so a restart shows no stale peak while the dwell runs.
    if (resetPeaks && hasCell) store(list, index, 0, true);

    parts_.audio.resetMeters();
    // This count marks where buffers measured after the meter reset begin.
    const std::uint64_t afterReset = parts_.audio.buffersMeasured();
    const std::uint32_t dwell = dwellMs(parts_.dmm.getSettling());
    const std::uint32_t divisor = DividedWaits::divisor();
    const std::uint32_t start = plat::tickCount();
    std::uint32_t highest = 0;
    for (;;) {
        // Polls every kPollMs until the dwell divided by the divisor has passed. For example, 600
        // ms divided by 3 gives about 200 ms. A stop returns 0 without storing.
        if (waits_.shouldStop(kPollMs)) return 0;
        highest = std::max(highest, parts_.audio.getPeak());
        if (screen_.readsDc()) parts_.dmm.query(1, &worker_.stopEvent());
        if (plat::tickCount() - start >= dwell / divisor) break;
    }
    // However short the dwell, its peak comes from at least one buffer.
    if (parts_.audio.buffersMeasured() == afterReset) {
        if (!AudioBuffers::await(parts_.audio, afterReset, 1, worker_)) return 0;
        highest = std::max(highest, parts_.audio.getPeak());
    }
    // Peaks are capped at 255 to fit the cell's 8-bit fields.
    if (hasCell) store(list, index, static_cast<std::uint8_t>(std::min<std::uint32_t>(highest, 255)), false);
    return 1;
}

void AudioPass::store(List list, int index, std::uint8_t peak, bool reset) {
    parts_.results.write(ManualResults::Live, [&](ManualResults::Parts& p) {
        ManualResults::AudioCell& cell = list == List::Pairs    ? p.audio.pairs[static_cast<std::size_t>(index)]
                                         : list == List::Shield ? p.audio.shield[static_cast<std::size_t>(index)]
                                                                : p.audio.earth[static_cast<std::size_t>(index)];
        // A reset zeroes level and peak but leaves status, so the cell keeps showing whether it
        // had data.
        if (reset) {
            cell.level = 0;
            cell.peak = 0;
            return;
        }
        cell.status = 1;
        // level is this measurement's peak, while peak keeps the highest seen since the last
        // reset.
        cell.level = peak;
        cell.peak = std::max(cell.peak, peak);
    });
    parts_.results.notify(0);
    int row = index;
    // Pair indices are natural numbers. The screen row is the ordered position that wireMap gives.
    // Shield and earth rows use the index as is.
    if (list == List::Pairs) parts_.wireMap.naturalToOrderedPair(index, &row);
    screen_.rowStored(list, row);
}
