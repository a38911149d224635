/*
 * Runs the manual NLJD screen on the worker thread. run idles the transmitter on the screen's test
 * pair and resets the knob adjustment and the pair selection. It then lets PairRounds call
 * measurePair for each pair and stepKnob between rounds. At the end it idles the transmitter on
 * whatever pair is then current. measurePair writes into the live manual results, and stepKnob
 * moves the test pair along the wire order by whole knob steps.
 */
#include "passes/nljd/NljdPass.h"

#include "core/boards/analog/AnalogSettings.h"

#include <algorithm>
#include <cmath>

NljdPass::NljdPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), step_(parts.config, parts.result, worker),
      rounds_(screen, worker, parts.wireMap, parts.balanced) {}

void NljdPass::run() {
    std::uint16_t pair = screen_.testPair();
    // The test pair packs wire a in the high byte and wire b in the low byte.
    step_.setIdle(NljdStep::kIdle, static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF));
    // Zeroed so knob turns made before the run do not step the pair.
    RunAdjustment.set(0.0, 1);
    parts_.selection.setPendingFlag(false);
    parts_.selection.setPairMode(0, 1);
    std::uint8_t p = 0, s = 0;
    parts_.selection.getPair(p, s);
    parts_.selection.setPendingPair(p, s);
    rounds_.run([this](std::uint8_t a, std::uint8_t b) { return measurePair(a, b); }, [this] { return stepKnob(); });
    // Read again, since stepKnob may have changed the test pair during the rounds.
    pair = screen_.testPair();
    step_.setIdle(NljdStep::kIdle, static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF));
    screen_.finished();
}

bool NljdPass::measurePair(std::uint8_t a, std::uint8_t b) {
    const std::uint8_t choice = screen_.harmonics();
    // kSecond asks only for the 2nd harmonic, kThird only for the 3rd, and kBoth or any other
    // value for both.
    const bool second = choice != kThird, third = choice != kSecond;
    const NljdStep::Outcome o = step_.measure(a, b, screen_.power(), second, third, kSettleMs);
    // measure returns Stopped or Done, so false here means only a stop.
    if (o.result != NljdStep::Result::Done) return false;
    int natural = -1;
    // A pair with no natural index, or with no reading, stores nothing but lets the rounds go on.
    if (!WireMap::wiresToNaturalPair(a, b, &natural) || (!o.second && !o.third)) return true;
    const auto keep = [](jobdb::ManualResults::NljdHarmonic& h, std::uint16_t level) {
        h.value = level;
        // The peak is the running maximum: a peak of 40 followed by a reading of 35 gives value 35
        // and peak 40.
        h.peak = std::max(h.peak, level);
        h.status = 1;
    };
    parts_.results.write(jobdb::ManualResults::Live, [&](jobdb::ManualResults::Parts& parts) {
        jobdb::ManualResults::NljdCell& cell = parts.nljd[static_cast<std::size_t>(natural)];
        if (o.second) keep(cell.second, *o.second);
        if (o.third) keep(cell.third, *o.third);
    });
    parts_.results.notify(0);
    int row = natural;
    parts_.wireMap.naturalToOrderedPair(natural, &row);
    screen_.pairStored(row);
    return true;
}

bool NljdPass::stepKnob() {
    // While the screen is not ready, turns keep adding up in RunAdjustment.
    if (!screen_.isPairModeReady()) return true;
    const double delta = RunAdjustment.get();
    const double whole = std::trunc(delta);
    if (whole == 0.0) return true;
    // Only the whole part is taken, so the fraction stays: 2.7 takes 2 and leaves 0.7, and -1.4
    // takes -1 and leaves -0.4.
    RunAdjustment.modify([whole](double now) { return now - whole; }, 0);
    const std::uint16_t pair = screen_.testPair();
    int index = -1;
    // Finds the current test pair's index in the wire order, or -1 if none matches.
    for (int i = 0; i < WireMap::kPairs; ++i) {
        std::uint8_t a = 0, b = 0;
        if (parts_.wireMap.pairToWires(i, &a, &b) && (a << 8 | b) == pair) index = i;
    }
    // One pair a whole step, over the available pairs of the wire order.
    int steps = static_cast<int>(std::fabs(whole));
    const int direction = whole > 0 ? 1 : -1;
    // Each step moves to the next available pair and stops at either end: from index 2 with 2
    // steps and pair 3 unavailable, the walk ends on 5.
    for (int i = index; steps > 0;) {
        i += direction;
        if (i < 0 || i >= WireMap::kPairs) break;
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(i, &a, &b) || !parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        index = i;
        --steps;
    }
    std::uint8_t a = 0, b = 0;
    // With no current pair and a backward walk, index stays -1 and nothing changes.
    if (index < 0 || !parts_.wireMap.pairToWires(index, &a, &b)) return true;
    const auto next = static_cast<std::uint16_t>(a << 8 | b);
    if (next == pair) return true;
    screen_.setTestPair(next);
    parts_.selection.setPair(a, b, 1);
    step_.setIdle(NljdStep::kIdle, a, b);
    // Reports false once a stop is asked for, after the set-up has followed the new pair.
    return !worker_.shouldStop(0);
}
