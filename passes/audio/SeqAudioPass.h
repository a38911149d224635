#pragma once
// The sequence audio screen's worker body: listens to every pair of the eight wires in the current
// wire order (a pair with a missing wire is skipped), either on the analog path or through the PBX
// board's digital decode, and stores the highest peak heard in the audio block of the current stage:
// the analog peak in the level's low half, the digital peak plus 1 in its high half; the other half and
// the operator's detect mark stay. The capture runs for the whole pass. After a digital pass the front
// end goes back to the mode and level it had before the pass, whatever ended it. The SMC (the source of
// each pair) is the run's until its last pair is done, the analog board until the front end is back.
//
// A pair that cannot be selected or a stop ends the pass; the pairs measured so far keep their values.
//
// Everything here runs on the screen's worker thread; the screen answers from atomics and reaches its
// windows only by posting.

#include "passes/common/DividedWaits.h"

#include "core/audio/AudioInput.h"
#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/analog/WirePairSelection.h"
#include "core/boards/smc/AudioSource.h"
#include "core/model/WorkerThread.h"
#include "core/wires/WireMap.h"
#include "jobdb/AudioResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <cstdint>

class SeqAudioPass {
public:
    class Screen {
    public:
        virtual ~Screen() = default;
        virtual int stage() const = 0;        // the current stage, read once as the run starts
        virtual bool digitalPass() const = 0; // read once as the run starts
        virtual void pairStored(int row) = 0; // the row (in the wire order) of a stored pair
        virtual void finished() = 0;          // end of the run: the post-when-finished post
    };
    struct Parts {
        WirePairSelection& selection;
        WireMap& wireMap;
        AnalogModeSelect& modeSelect;
        AudioSource& source;
        AudioInput& audio;
        AnalogDMM& dmm; // its settling option chooses the analog cycle
        jobdb::SequenceResults& results;
    };

    static constexpr std::uint32_t kTries = 5;
    static constexpr int kAnalogCycles = 30, kAnalogReset = 21;
    static constexpr int kDigitalCycles = 50, kDigitalReset = 41;
    static constexpr std::uint32_t kCycleMs = 100, kExtendedCycleMs = 150, kDigitalCycleMs = 100;
    static constexpr std::uint32_t kAfterPassMs = 300;
    static constexpr std::uint8_t kDigitalBits = 0x44, kDigitalKeep = 0x39;

    // The packed level of a pair: the low half analog (0xFFFF none), the high half digital + 1 (0 none).
    static constexpr std::uint32_t withAnalog(std::uint32_t level, std::uint8_t peak) {
        return (level & 0xFFFF0000u) | peak;
    }
    static constexpr std::uint32_t withDigital(std::uint32_t level, std::uint8_t peak) {
        return (level & 0xFFFFu) | (static_cast<std::uint32_t>(peak) + 1) << 16;
    }
    // The front-end level of the digital path: 80, 40 or 0 by the level in use.
    static constexpr std::uint8_t digitalLevel(std::uint8_t level) {
        return level >= 81 ? 80 : level >= 41 ? 40 : 0;
    }
    // The stage's block before a pass: the half the pass writes back to none, the rest kept.
    static void clearHalf(jobdb::AudioResultBlock& block, bool digital);

    SeqAudioPass(Screen& screen, WorkerThread& worker, Parts parts);
    void run();

private:
    // The pair steps: false when the pair could not be selected or the run was stopped.
    bool analogStep(std::uint8_t a, std::uint8_t b, std::uint8_t& peak);
    bool digitalStep(std::uint8_t a, std::uint8_t b, std::uint8_t& peak);
    // Listens `cycles` cycles; the meters are reset at `resetAt` and the highest peak after it is kept.
    bool listen(int cycles, int resetAt, std::uint32_t cycleMs, std::uint8_t& peak);
    void store(int row, std::uint8_t a, std::uint8_t b, std::uint8_t peak);

    Screen& screen_;
    WorkerThread& worker_;
    DividedWaits waits_;
    Parts parts_;
    int stage_ = 0;
    bool digital_ = false;
};
