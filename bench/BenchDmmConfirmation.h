#pragma once
// The poll waits the DMM's reply confirmation added to a run on the simulator, counted from the
// simulator's frame log. The DMM stores a polled reply's value only once another reply of the same
// measurement confirms it (DmmReplyConfirmation); a polled reply left unconfirmed is read again at once,
// up to AnalogDMM::kConfirmingReads times a poll, and only when those reads do not confirm it does its
// measurement loop poll once more. Here the analog board's DMM replies of the run are put in their order
// through the same confirmation, each reply only when it echoes the function last asked for (command
// 28), as the DMM takes it; a poll (command 29 other than a confirming read) sent while a polled value
// waited for its confirmation cost its loop one more poll of its function.

#include "core/boards/analog/AnalogDMM.h"
#include "core/boards/analog/DmmReplyConfirmation.h"
#include "core/codecs/DmmCodes.h"
#include "core/codecs/DmmDecoder.h"
#include "core/codecs/DmmRanging.h"
#include "sim/FrameLog.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace benchdmm {

// The seconds of the confirmation's polls in the frames of `log` (the log cleared when the run began).
// plusHW and settling as the DMM had them for the run; the run's waits divided by `divisor` (at least
// 1 ms each), as DmmPass::setWaitDivisor divides them.
inline double confirmationPollSeconds(const std::vector<sim::FrameLogEntry>& log, bool plusHW,
                                      std::uint8_t settling, std::uint32_t divisor = 1) {
    using Direction = sim::FrameLogEntry::Direction;
    DmmReplyConfirmation confirmation;
    std::uint8_t asked = 0;
    bool haveAsked = false;
    std::uint64_t ms = 0;
    int confirmingLeft = 0;      // the confirming reads the last poll allows
    bool confirmingRead = false; // the next command 29 is the DMM's confirming read
    bool owed = false;           // a polled value waits for its confirmation
    for (const sim::FrameLogEntry& e : log) {
        if (e.board != "AUC" || (e.code != AnalogDMM::kSet && e.code != AnalogDMM::kQuery) || e.head.empty())
            continue;
        if (e.direction == Direction::ToBoard) {
            if (e.code == AnalogDMM::kSet) {
                asked = e.head[0];
                haveAsked = true;
                owed = confirmingRead = false;
                confirmingLeft = 0;
            } else if (confirmingRead) {
                confirmingRead = false;
            } else {
                if (owed) ms += std::max<std::uint32_t>(1, DmmRanging::pollMs(dmm::functionOfBoardCode(asked),
                                                                             settling) /
                                                               divisor);
                confirmingLeft = AnalogDMM::kConfirmingReads;
            }
            continue;
        }
        if (e.length < 4 || e.head.size() < 4) continue;
        const std::uint8_t function = e.head[0];
        if (!(function & dmm::kMeasure)) continue;
        if (haveAsked &&
            ((function & dmm::kFunctionMask) != (asked & dmm::kFunctionMask) ||
             (!(asked & AnalogDMM::kAnyRange) && (function & dmm::kRangeMask) != (asked & dmm::kRangeMask))))
            continue;
        const std::uint8_t generation = e.head.size() > 6 ? e.head[6] : 0;
        const auto reading = decodeDmmMeasurement(e.head.data(), e.head.size(), plusHW, generation);
        if (!reading) continue;
        const std::uint8_t p = e.head.size() > 5 ? e.head[4] : 0, s = e.head.size() > 5 ? e.head[5] : 0;
        if (confirmation.confirm(*reading, p, s)) {
            owed = false;
            confirmingLeft = 0;
        } else if (e.code == AnalogDMM::kQuery) {
            owed = true;
            if (confirmingLeft > 0) {
                --confirmingLeft;
                confirmingRead = true;
            }
        }
    }
    return static_cast<double>(ms) / 1000.0;
}

} // namespace benchdmm
