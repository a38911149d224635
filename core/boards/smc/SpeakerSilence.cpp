#include "core/boards/smc/SpeakerSilence.h"

#include "core/boards/smc/Volume.h"
#include "core/model/OwedWork.h"
#include "core/model/WorkerThread.h"

#include <algorithm>

SpeakerSilence::SpeakerSilence(Volume& volume, WorkerThread& worker)
    : volume_(volume), worker_(worker), level_(volume.asked()) {}

void SpeakerSilence::silence(std::uint32_t tries) {
    // Only an audible speaker is silenced, so there is always a level to return to.
    if (level_ == 0 || worker_.stopEvent().isSet()) return;
    silenceMade_ = OwedWork::nextAskNumber();
    OwedWork::AskMade made(silenceMade_);
    volume_.silence(tries, &worker_.stopEvent());
}

void SpeakerSilence::giveBack(std::uint32_t tries) {
    if (!silenced()) return;
    // A stop asked before the silence began counts from the silence.
    const std::uint64_t stop = worker_.stopAsked();
    OwedWork::AskMade made(stop != 0 ? std::max(stop, silenceMade_) : OwedWork::nextAskNumber());
    volume_.set(level_, tries, &worker_.putBackCancel());
}
