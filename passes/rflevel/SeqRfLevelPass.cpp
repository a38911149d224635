/*
 * Carries the sequence RF level and antenna runs over RfLevelStep and writes peaks into the stage
 * blocks found by the shared blockOf lookup. The stage, band and pair are read from the screen
 * once as each run starts, so changing them mid-run does not move where results go. Both runs do
 * their work only inside a confirmed idle setting, then call close and finished whatever happened.
 */
#include "passes/rflevel/SeqRfLevelPass.h"

#include "platform/base/DebugOutput.h"

namespace {

// Stages outside 0-4 give null before stageAt is reached, and a block of the wrong type gives null
// through the cast. Callers treat null as nothing to read or store.
template <class Block, class Results> Block* blockOf(Results& results, int stage, jobdb::TestFamily family) {
    if (stage < 0 || stage > 4) return nullptr;
    return dynamic_cast<Block*>(results.stageAt(stage).block(family));
}

} // namespace

jobdb::RfLevelResultBlock* SeqRfLevelPass::levelBlock(jobdb::SequenceResults& results, int stage) {
    return blockOf<jobdb::RfLevelResultBlock>(results, stage, jobdb::TestFamily::RfLevel);
}
const jobdb::RfLevelResultBlock* SeqRfLevelPass::levelBlock(const jobdb::SequenceResults& results,
                                                            int stage) {
    return blockOf<const jobdb::RfLevelResultBlock>(results, stage, jobdb::TestFamily::RfLevel);
}
jobdb::RfAntennaResultBlock* SeqRfLevelPass::antennaBlock(jobdb::SequenceResults& results, int stage) {
    return blockOf<jobdb::RfAntennaResultBlock>(results, stage, jobdb::TestFamily::RfAntenna);
}
const jobdb::RfAntennaResultBlock* SeqRfLevelPass::antennaBlock(const jobdb::SequenceResults& results,
                                                                int stage) {
    return blockOf<const jobdb::RfAntennaResultBlock>(results, stage, jobdb::TestFamily::RfAntenna);
}

SeqRfLevelPass::SeqRfLevelPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), step_(parts.config, parts.history, worker) {}

void SeqRfLevelPass::runLevel() {
    const int stage = screen_.stage();
    const std::uint16_t pair = screen_.selectedPair();
    const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
    // An unconfirmed idle setting skips the pass but not the close below, and no end cause is
    // recorded here.
    if (step_.configure(RfLevelStep::kLineIdle, a, b)) {
        bool ended = false;
        for (int index = 0; index < WireMap::kPairs && !ended; ++index) {
            if (worker_.shouldStop(0)) {
                ended = true;
                break;
            }
            std::uint8_t wa = 0, wb = 0;
            if (!parts_.wireMap.pairToWires(index, &wa, &wb) || !parts_.wireMap.arePairWiresAvailable(wa, wb))
                continue;
            const RfLevelStep::Outcome o = step_.measure(false, wa, wb);
            // Only Failed ends the pass, and measure returns it only for a refused set-up on 0-0.
            // A refusal on a real pair comes back as NoReading and the loop moves on. Stopped
            // falls through to the next index's stop check.
            if (o.result == RfLevelStep::Result::Failed) {
                plat::debugRaw("RF level set-up on %u-%u refused: the pass ends\r\n", wa, wb);
                worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
                ended = true;
            } else if (o.result == RfLevelStep::Result::Reading) {
                int natural = -1;
                jobdb::RfLevelResultBlock* block = levelBlock(parts_.results, stage);
                // A missing block or a pair without a natural number is skipped, and the screen is
                // told no row for it.
                if (block && WireMap::wiresToNaturalPair(wa, wb, &natural)) {
                    block->set(natural, o.peak, 1);
                    screen_.pairStored(index);
                }
            }
        }
        // The pause is skipped when the pass ended by a stop or a refusal.
        if (!ended) worker_.shouldStop(kAfterPassMs);
    }
    step_.close(RfLevelStep::kLineIdle, a, b);
    screen_.finished();
}

void SeqRfLevelPass::runAntenna() {
    const int stage = screen_.stage();
    const int band = screen_.band();
    const std::uint16_t pair = screen_.selectedPair();
    const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
    if (step_.configure(RfLevelStep::kAntennaIdle, a, b)) {
        // One measurement; Stopped, Failed or NoReading stores nothing.
        const RfLevelStep::Outcome o = step_.measure(true, a, b);
        jobdb::RfAntennaResultBlock* block = antennaBlock(parts_.results, stage);
        if (o.result == RfLevelStep::Result::Reading && block) {
            std::uint16_t low = 0, high = 0;
            // The block is read first so the band not measured keeps its value. For example,
            // stored low 40 and high 70, with band 1 and peak 55, stores 40 and 55.
            block->get(&low, &high);
            if (band == 0)
                low = o.peak;
            else
                high = o.peak;
            block->set(low, high, 1);
            screen_.pairStored(0);
        }
    }
    step_.close(RfLevelStep::kAntennaIdle, a, b);
    screen_.finished();
}
