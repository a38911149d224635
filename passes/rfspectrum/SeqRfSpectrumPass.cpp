/*
 * Drives a sequence run: either the analyze loop on the selected pair or one pass over every pair
 * row, with audio captured in between. Each sweep writes its arrivals straight into the current
 * stage's RF spectrum block, marked empty first. The default set-up is sent at the end.
 */
#include "passes/rfspectrum/SeqRfSpectrumPass.h"

#include "passes/rfspectrum/RfSpectrumPass.h"

#include "jobdb/ResultsLayout.h"

jobdb::RfSpectrumResultBlock* SeqRfSpectrumPass::blockOf(jobdb::SequenceResults& results, int stage) {
    // Stages outside 0..4 have no block.
    if (stage < 0 || stage > 4) return nullptr;
    return dynamic_cast<jobdb::RfSpectrumResultBlock*>(results.stageAt(stage).block(jobdb::TestFamily::RfSpectrum));
}

const jobdb::RfSpectrumResultBlock* SeqRfSpectrumPass::blockOf(const jobdb::SequenceResults& results, int stage) {
    if (stage < 0 || stage > 4) return nullptr;
    return dynamic_cast<const jobdb::RfSpectrumResultBlock*>(
        results.stageAt(stage).block(jobdb::TestFamily::RfSpectrum));
}

SeqRfSpectrumPass::SeqRfSpectrumPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), sweep_(worker, {parts.config, parts.result}),
      analyze_(worker, {parts.config, parts.result, parts.ranges}) {}

void SeqRfSpectrumPass::run() {
    // The stage is read once, so every pair of the run writes to the same stage.
    stage_ = screen_.stage();
    parts_.audio.start();
    if (screen_.analyzing()) {
        std::uint8_t a = 0, b = 0;
        parts_.selection.getPair(a, b);
        // Packs a into the high byte and b into the low byte.
        const auto pair = static_cast<std::uint16_t>(a << 8 | b);
        bool first = true;
        analyze_.run(RfAnalyzeLoop::Hooks{[pair] { return pair; },
                                          [this, &first] { return std::exchange(first, false) || screen_.takeRetune(); },
                                          [this] { screen_.windowDrawn(); }});
        screen_.sweepDrawn();
    } else {
        sweepAllPairs();
    }
    parts_.audio.stop();
    std::uint8_t a = 0, b = 0;
    parts_.selection.getPair(a, b);
    RfSpectrumPass::configureDefault(parts_.config, a, b, &worker_.putBackCancel());
    screen_.finished();
}

void SeqRfSpectrumPass::sweepAllPairs() {
    for (int row = 0; row < jobdb::ResultsLayout::kPairCount; ++row) {
        // Rows with no wires or an unavailable wire are skipped. A stop or a failed pair ends the
        // pass.
        if (worker_.shouldStop(0)) return;
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(row, &a, &b)) continue;
        if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        if (!sweepPair(row, a, b)) return;
    }
    // Waits up to 300 ms after a full pass; a stop just cuts the wait short.
    worker_.shouldStop(kAfterPassMs);
}

bool SeqRfSpectrumPass::sweepPair(int row, std::uint8_t a, std::uint8_t b) {
    jobdb::RfSpectrumResultBlock* block = blockOf(parts_.results, stage_);
    const int natural = RfSpectrumPass::slotOf(a, b);
    // Returning true lets the pass skip a pair with no block or slot.
    if (!block || natural < 0) return true;
    // The record is marked empty before the sweep. get then loads its bytes into record_, which is
    // what blocks overlay.
    block->set(natural, jobdb::ResultsLayout::kNoRecord, nullptr, 1);
    block->get(natural, nullptr, &record_);
    const auto arrived = [&](const RfPairSweep::Record& values) {
        // Each arrival rewrites the whole record with the has-data flag.
        block->set(natural, kHasData, values.data(), 1);
        screen_.pairStored(row);
    };
    // Sequence sweeps always cover the whole band.
    const RfSpan whole = RfSpectrumPass::sweepSpan(false, {});
    return sweep_.sweep(a, b, whole, record_, arrived) == RfPairSweep::Outcome::Done;
}
