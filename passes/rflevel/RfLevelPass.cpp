/*
 * Drives the two manual RF level runs through one RfLevelStep. For the line run it also uses a
 * PairRounds loop whose per-pair callback is measurePair. Each run opens with an idle setting on
 * the test pair and does its work only if the board confirmed it. Every run then sends the closing
 * setting and calls finished, in that order. measurePair and sampleAntenna return false to end the
 * rounds or the sampling loop.
 */
#include "passes/rflevel/RfLevelPass.h"

#include "core/boards/analog/AnalogSettings.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

RfLevelPass::RfLevelPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), parts_(parts), step_(parts.config, parts.history, worker),
      rounds_(screen, worker, parts.wireMap, parts.balanced) {}

void RfLevelPass::runLine() {
    plat::debugRaw("%08X :: DlgManualRFLevel::proxyThreadProc loading\r\n", plat::tickCount());
    const std::uint16_t pair = screen_.testPair();
    const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
    if (step_.configure(RfLevelStep::kLineIdle, a, b)) {
        // The knob stepping starts afresh from the current pair, without the under-test marker.
        RunAdjustment.set(0.0, 1);
        parts_.selection.setPendingFlag(false);
        parts_.selection.setPairMode(0, 1);
        std::uint8_t p = 0, s = 0;
        parts_.selection.getPair(p, s);
        parts_.selection.setPendingPair(p, s);
        rounds_.run([this](std::uint8_t wa, std::uint8_t wb) { return measurePair(wa, wb); });
    } else if (!worker_.shouldStop(0)) {
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        screen_.setupRefused();
    }
    step_.close(RfLevelStep::kLineIdle, a, b);
    screen_.finished();
}

bool RfLevelPass::measurePair(std::uint8_t a, std::uint8_t b) {
    const RfLevelStep::Outcome o = step_.measure(false, a, b);
    // Failed (a refused set-up on pair 0-0) and Stopped end the rounds; NoReading continues and
    // leaves the cell untouched.
    if (o.result == RfLevelStep::Result::Failed || o.result == RfLevelStep::Result::Stopped) return false;
    if (o.result != RfLevelStep::Result::Reading) return true;
    int natural = -1;
    if (!WireMap::wiresToNaturalPair(a, b, &natural)) return true;
    parts_.results.write(jobdb::ManualResults::Live, [&](jobdb::ManualResults::Parts& p) {
        jobdb::ManualResults::RfLevelCell& cell = p.rfLevel[static_cast<std::size_t>(natural)];
        cell.level = o.peak;
        cell.present = 1;
    });
    // notify follows the write so listeners see the level and present flag already stored.
    parts_.results.notify(0);
    int row = natural;
    // row is seeded with the natural index, which is what the screen receives if the lookup leaves
    // it unchanged.
    parts_.wireMap.naturalToOrderedPair(natural, &row);
    screen_.pairStored(row);
    return true;
}

void RfLevelPass::runAntenna() {
    const std::uint16_t pair = screen_.testPair();
    const auto a = static_cast<std::uint8_t>(pair >> 8), b = static_cast<std::uint8_t>(pair & 0xFF);
    plat::debugRaw("%08X :: DlgManualRFAntennaLevel::proxyThreadProc loading\r\n", plat::tickCount());
    if (step_.configure(RfLevelStep::kAntennaIdle, a, b)) {
        bool ok = sampleAntenna(a, b);
        // A failed sample ends the loop; otherwise continuous mode is read after each sample, so a
        // run that is not continuous takes one sample.
        while (ok && screen_.continuousMode())
            ok = sampleAntenna(a, b);
    } else if (!worker_.shouldStop(0)) {
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        screen_.setupRefused();
    }
    step_.close(RfLevelStep::kAntennaIdle, a, b);
    screen_.finished();
}

bool RfLevelPass::sampleAntenna(std::uint8_t a, std::uint8_t b) {
    if (!step_.ensureStreaming(true, a, b)) {
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed); // the run ends on it
        return false;
    }
    // ensureStreaming sends nothing while the board still streams this pair, so the setting is
    // re-sent only after the board's setup changed. The sample returns false once a stop arrives
    // during the wait.
    return !worker_.shouldStop(kAntennaSampleMs);
}
