/*
 * Runs the sequence NLJD pass on the worker thread. The selected pair's high and low bytes set the
 * step idle. Each wire-order index whose wires exist is measured, and the outcome is merged into
 * the fixed stage's NLJD block before the screen is told the row. Both static lookups return that
 * stage's block, or null when it is not an NLJD block.
 */
#include "passes/nljd/SeqNljdPass.h"

#include "platform/base/DebugOutput.h"

jobdb::NljdResultBlock* SeqNljdPass::block(jobdb::SequenceResults& results) {
    return dynamic_cast<jobdb::NljdResultBlock*>(results.stageAt(kStage).block(jobdb::TestFamily::Nljd));
}

const jobdb::NljdResultBlock* SeqNljdPass::block(const jobdb::SequenceResults& results) {
    return dynamic_cast<const jobdb::NljdResultBlock*>(results.stageAt(kStage).block(jobdb::TestFamily::Nljd));
}

SeqNljdPass::SeqNljdPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), step_(parts.config, parts.result, worker) {}

void SeqNljdPass::run() {
    const std::uint16_t pair = screen_.selectedPair();
    // The high byte is the primary wire and the low byte the secondary: 0x0304 gives 3 and 4.
    step_.setIdle(NljdStep::kIdle, static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF));
    bool ended = false;
    for (int index = 0; index < WireMap::kPairs && !ended; ++index) {
        if (worker_.shouldStop(0)) {
            ended = true;
            break;
        }
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(index, &a, &b) || !parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        const std::uint8_t power = screen_.power();
        const NljdStep::Outcome o = step_.measure(a, b, power, true, true, 0);
        // Any result but Done sets ended, which also skips the closing wait after the loop.
        if (o.result != NljdStep::Result::Done) {
            ended = true;
            break;
        }
        int natural = -1;
        jobdb::NljdResultBlock* stage = block(parts_.results);
        if (!stage || !WireMap::wiresToNaturalPair(a, b, &natural)) continue;
        std::uint8_t storedPower = 0;
        std::uint16_t second = jobdb::ResultsLayout::kNoLevel, third = jobdb::ResultsLayout::kNoLevel;
        // The stored entry is read first so that a harmonic that did not come keeps its stored
        // level; the stored power is overwritten by the current one below.
        stage->get(natural, &storedPower, &second, &third);
        if (o.second) second = *o.second;
        if (o.third) third = *o.third;
        if (!o.second && !o.third) second = third = jobdb::ResultsLayout::kNoLevel;
        stage->set(natural, power, second, third, 1);
        screen_.pairStored(index);
    }
    // Only a pass that reached every index pauses kAfterPassMs; a stop or refused set-up goes
    // straight to finished.
    if (!ended) worker_.shouldStop(kAfterPassMs);
    screen_.finished();
}
