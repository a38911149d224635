/*
 * Runs the keep-alive loop on a worker thread. In each period it probes a PBX board that does not
 * answer, or asks a quiet one while screens watch it. It then sends the analog board two queries
 * if that board has been silent too long. A stop request is checked between periods and during
 * each PBX wait poll.
 */
#include "core/boards/analog/LinkKeepAlive.h"

#include "core/comm/AnalogPbxComm.h"
#include "core/feature/BoardRequest.h"

#include "platform/base/Tick.h"

namespace {
constexpr std::uint32_t kHeardPollMs = 20;
} // namespace

LinkKeepAlive::LinkKeepAlive(AnalogPbxComm& link, std::uint32_t periodMs, std::uint32_t silenceMs,
                             std::uint32_t pbxQuietMs)
    : link_(link), periodMs_(periodMs), silenceMs_(silenceMs), pbxQuietMs_(pbxQuietMs) {}

LinkKeepAlive::~LinkKeepAlive() {
    stop(kDestructorWaitMs);
}

void LinkKeepAlive::watchPbx(bool on) {
    // A counter rather than a flag, so when two screens watch the PBX board it stays watched until
    // both have left.
    pbxWatchers_.fetch_add(on ? 1 : -1);
}

void LinkKeepAlive::askQuietPbx() {
    const BoardAnswering& pbx = link_.answering(AnalogPbxComm::kPbxBoard);
    const std::uint32_t heard = pbx.lastHeardTick();
    // A PBX board heard within pbxQuietMs is not asked; a heard tick of 0 means never heard, so
    // the board is asked.
    if (heard != 0 && plat::ticksSince(heard) < pbxQuietMs_) return;
    // At most kSilentAfterSends queries are sent, and the loop also ends once the board is counted
    // as not answering.
    for (std::uint32_t i = 0; i < BoardAnswering::kSilentAfterSends && pbx.answering(); ++i) {
        BoardRequest(link_, AnalogPbxComm::kPbxBoard, kBootControlQuery).sendOnce();
        // Polls every 20 ms for a changed heard tick, up to kPbxTryMs per send; with 400 ms that
        // is 20 polls.
        for (std::uint32_t waited = 0; waited < kPbxTryMs; waited += kHeardPollMs) {
            if (pbx.lastHeardTick() != heard) return;
            if (shouldStop(kHeardPollMs)) return;
        }
    }
}

void LinkKeepAlive::threadMain(std::uintptr_t) {
    while (!shouldStop(periodMs_)) {
        if (!link_.answers(AnalogPbxComm::kPbxBoard))
            BoardRequest(link_, AnalogPbxComm::kPbxBoard, kBootControlQuery).sendOnce();
        else if (pbxWatchers_.load() > 0)
            askQuietPbx();
        // The analog board's own quiet, not the link's: a watched PBX board's answers keep the link busy.
        const std::uint32_t analogHeard = link_.answering(AnalogPbxComm::kAnalogBoard).lastHeardTick();
        // If the analog board was heard within silenceMs, this round sends nothing to it; rounds_
        // counts only the rounds that sent the two queries.
        if (analogHeard != 0 && plat::ticksSince(analogHeard) <= silenceMs_) continue;
        BoardRequest(link_, AnalogPbxComm::kAnalogBoard, kBootControlQuery).sendOnce();
        BoardRequest(link_, AnalogPbxComm::kAnalogBoard, kSenseLinesQuery).sendOnce();
        ++rounds_;
    }
}
