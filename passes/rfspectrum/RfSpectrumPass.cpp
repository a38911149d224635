/*
 * Drives a manual run: either the analyze loop on the test pair or rounds of pair sweeps, with
 * audio captured in between. Each pair sweep reads its old record into record_, then lets
 * RfPairSweep fill it. Each arrival is copied back into the live results, or handed to the screen
 * for a pair with no slot. The default set-up is sent at the end.
 */
#include "passes/rfspectrum/RfSpectrumPass.h"

#include "passes/rfspectrum/RfSpanRules.h"

#include <algorithm>

int RfSpectrumPass::slotOf(int a, int b) {
    // Bad or equal wires are rejected before the wire map. natural stays -1 when the map finds no
    // pair.
    if (a < 1 || a > 8 || b < 1 || b > 8 || a == b) return -1;
    int natural = -1;
    return WireMap::wiresToNaturalPair(a, b, &natural) ? natural : -1;
}

RfSpan RfSpectrumPass::sweepSpan(bool selected, const RfSpan& displayed) {
    // The whole band keeps its marker at the low edge.
    if (!selected) return RfSpan{RfSpanRules::kMinKHz, RfSpanRules::kMinKHz, RfSpanRules::kMaxKHz};
    RfSpan s = displayed;
    s.low = RfSpanRules::alignedSweepLow(s.low);
    // high is kept at least low and at most the band's top, so the span is never inverted.
    s.high = std::min(std::max(s.high, s.low), RfSpanRules::kMaxKHz);
    s.value = std::clamp(s.value, s.low, s.high);
    return s;
}

int RfSpectrumPass::configureDefault(RfSpectrumConfig& config, std::uint8_t a, std::uint8_t b,
                                     plat::Event* cancel) {
    return RfPairSweep::configure(config, RfSpectrumConfig::kSweepIdle, a, b, sweepSpan(false, {}), kDefaultTries,
                                  cancel);
}

RfSpectrumPass::RfSpectrumPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), sweep_(worker, {parts.config, parts.result}),
      analyze_(worker, {parts.config, parts.result, parts.ranges}),
      rounds_(screen, worker, parts.wireMap, parts.balanced) {}

void RfSpectrumPass::run() {
    parts_.audio.start();
    if (screen_.analyzing()) {
        // The retune flag is set before the loop, so the loop's retune hook can take it.
        screen_.setRetune();
        analyze_.run(RfAnalyzeLoop::Hooks{[this] { return screen_.testPair(); },
                                          [this] { return screen_.takeRetune(); },
                                          [this] { screen_.windowDrawn(); }});
        screen_.sweepDrawn();
    } else {
        rounds_.run([this](std::uint8_t a, std::uint8_t b) { return sweepPair(a, b); });
    }
    parts_.audio.stop();
    std::uint8_t a = 0, b = 0;
    parts_.selection.getPair(a, b);
    // Audio stops before the default set-up. Both the analyze and sweep branches reach it.
    configureDefault(parts_.config, a, b, &worker_.putBackCancel());
    screen_.finished();
}

bool RfSpectrumPass::sweepPair(std::uint8_t a, std::uint8_t b) {
    using jobdb::ManualResults;
    // The span is read for each pair, so a change applies from the next pair on.
    const RfSpan span = sweepSpan(screen_.selectedSpan(), RfRanges::get(parts_.ranges.frequency));
    const int slot = slotOf(a, b);
    // A span sweep overlays the record's old bytes.
    if (slot >= 0)
        parts_.results.read(ManualResults::Live, [&](const ManualResults::Parts& p) {
            record_ = p.rfSpectrum[static_cast<std::size_t>(slot)].spectrum;
        });
    else
        record_.fill(0);
    int row = slot;
    // row is the pair's place in the ordered wire list that the screen shows.
    if (slot >= 0) parts_.wireMap.naturalToOrderedPair(slot, &row);
    const auto arrived = [&](const Record& values) {
        if (slot < 0) {
            screen_.pairlessStored(values);
            return;
        }
        parts_.results.write(ManualResults::Live, [&](ManualResults::Parts& p) {
            ManualResults::RfSpectrumRecord& r = p.rfSpectrum[static_cast<std::size_t>(slot)];
            r.spectrum = values;
            // status is set to 1 with each arrival.
            r.status = 1;
        });
        parts_.results.notify(0);
        screen_.pairStored(row);
    };
    // Only Done lets the rounds go on; Stopped or Failed ends them.
    return sweep_.sweep(a, b, span, record_, arrived) == RfPairSweep::Outcome::Done;
}
