/*
 * Runs one audio pass of the sequence screen. run reads the stage and path once, starts the
 * capture and walks the pair indexes in wire order, calling analogStep or digitalStep. Each step
 * selects the pair, sets the SMC source and front-end mode, and calls listen for the peak. store
 * then writes that peak into its half of the stage's packed level. After the loop the capture
 * stops, the SMC is released and, on the digital path, the front end's mode and level are sent
 * back.
 */
#include "passes/audio/SeqAudioPass.h"

#include "passes/audio/AudioBuffers.h"

#include "platform/base/DebugOutput.h"

#include <algorithm>

void SeqAudioPass::clearHalf(jobdb::AudioResultBlock& block, bool digital) {
    for (int pair = 0; pair < jobdb::ResultsLayout::kPairCount; ++pair) {
        std::uint32_t level = 0;
        std::int32_t mark = 0;
        block.get(pair, &level, &mark);
        // Clearing the digital half keeps the low 16 bits and zeroes the high half; clearing the
        // analog half sets the low half to 0xFFFF and keeps the high half.
        block.set(pair, digital ? (level & 0xFFFFu) : (level | 0xFFFFu), mark, 0);
    }
}

SeqAudioPass::SeqAudioPass(Screen& screen, WorkerThread& worker, Parts parts)
    : screen_(screen), worker_(worker), waits_(worker), parts_(parts) {}

void SeqAudioPass::run() {
    stage_ = screen_.stage();
    digital_ = screen_.digitalPass();
    std::uint8_t savedMode = 0, savedLevel = 0;
    // The mode and level are read before any pair changes them, so the digital path can send them
    // back at the end.
    parts_.modeSelect.getMode(savedMode, savedLevel);
    parts_.audio.start();

    bool complete = true;
    // A false step ends the loop; a pair index with no wires or with unavailable wires is skipped
    // without ending it.
    for (int index = 0; index < WireMap::kPairs && complete; ++index) {
        if (worker_.shouldStop(0)) {
            complete = false;
            break;
        }
        std::uint8_t a = 0, b = 0;
        if (!parts_.wireMap.pairToWires(index, &a, &b)) continue;
        if (!parts_.wireMap.arePairWiresAvailable(a, b)) continue;
        std::uint8_t peak = 0;
        complete = digital_ ? digitalStep(a, b, peak) : analogStep(a, b, peak);
        if (complete) store(index, a, b, peak);
    }
    // The 300 ms pause follows only a pass that reached its end, and its stop result is not used.
    if (complete) waits_.shouldStop(kAfterPassMs);

    parts_.audio.stop();
    // The last source is set: the screen's put-back of the SMC may follow at once.
    worker_.releaseBoards(BoardLines::kSmc);
    // The operator's mode and level come back after the digital pass, whatever ended it (a stop cannot
    // leave the front end on the decode path), within the time the leave-taking gives it.
    if (digital_) parts_.modeSelect.setMode(savedMode, savedLevel, kTries, &worker_.putBackCancel());
    screen_.finished();
}

bool SeqAudioPass::analogStep(std::uint8_t a, std::uint8_t b, std::uint8_t& peak) {
    plat::Event* cancel = &worker_.stopEvent();
    if (parts_.selection.write(a, b, kTries, cancel) != 1) {
        plat::debugRaw("Audio pair %u-%u not selected: the pass ends\r\n", a, b);
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        return false;
    }
    parts_.source.set(0, kTries, cancel);
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The pair-select bit is cleared so the front end is on the analog path, with the level in use
    // kept.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect), level, kTries,
                              cancel);
    // A nonzero DMM settling gives 150 ms cycles, so 30 cycles last 4.5 s instead of 3 s.
    const std::uint32_t cycle = parts_.dmm.getSettling() != 0 ? kExtendedCycleMs : kCycleMs;
    return listen(kAnalogCycles, kAnalogReset, cycle, peak);
}

bool SeqAudioPass::digitalStep(std::uint8_t a, std::uint8_t b, std::uint8_t& peak) {
    plat::Event* cancel = &worker_.stopEvent();
    if (parts_.selection.write(a, b, kTries, cancel) != 1) {
        plat::debugRaw("Audio pair %u-%u not selected: the pass ends\r\n", a, b);
        worker_.endBecause(WorkerThread::EndCause::SetUpNotConfirmed);
        return false;
    }
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // The level is lowered to a step: in use 100 gives 80, 60 gives 40 and 30 gives 0.
    const std::uint8_t lowered = digitalLevel(level);
    const auto analog = static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect);
    // The analog mode goes out first with the lowered level, then the digital mode: the bits of it
    // that kDigitalKeep allows, plus kDigitalBits.
    parts_.modeSelect.setMode(analog, lowered, kTries, cancel);
    parts_.modeSelect.setMode(static_cast<std::uint8_t>((analog & kDigitalKeep) | kDigitalBits), lowered,
                              kTries, cancel);
    // The source moves to the decode only after both front-end modes are sent.
    parts_.source.set(1, kTries, cancel);
    return listen(kDigitalCycles, kDigitalReset, kDigitalCycleMs, peak);
}

bool SeqAudioPass::listen(int cycles, int resetAt, std::uint32_t cycleMs, std::uint8_t& peak) {
    std::uint32_t highest = 0;
    std::uint64_t afterReset = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Each cycle waits before it reads. With 30 cycles and a reset at 21, the meters reset
        // after the 22nd wait and peaks are read on cycles 22 to 29, eight readings. The digital
        // 50 and 41 also give eight.
        if (waits_.shouldStop(cycleMs)) return false;
        if (cycle == resetAt) {
            parts_.audio.resetMeters();
            afterReset = parts_.audio.buffersMeasured();
        }
        if (cycle > resetAt) highest = std::max(highest, parts_.audio.getPeak());
    }
    // However short the cycles, the window's peak comes from at least one buffer.
    if (parts_.audio.buffersMeasured() == afterReset) {
        if (!AudioBuffers::await(parts_.audio, afterReset, 1, worker_)) return false;
        highest = std::max(highest, parts_.audio.getPeak());
    }
    // The peak is capped at 255 to fit the byte.
    peak = static_cast<std::uint8_t>(std::min<std::uint32_t>(highest, 255));
    return true;
}

void SeqAudioPass::store(int row, std::uint8_t a, std::uint8_t b, std::uint8_t peak) {
    int natural = 0;
    // Wires that map to no natural pair store nothing and report no row.
    if (!WireMap::wiresToNaturalPair(a, b, &natural)) return;
    jobdb::AudioResultBlock* block = parts_.results.stageAt(stage_).getAudio();
    std::uint32_t level = 0;
    std::int32_t mark = 0;
    block->get(natural, &level, &mark);
    // Only this pass's half is rewritten; the other half and the mark are written back as read. A
    // digital peak of 0 is stored as 1, apart from the 0 of none.
    block->set(natural, digital_ ? withDigital(level, peak) : withAnalog(level, peak), mark, 1);
    screen_.pairStored(row);
}
