#pragma once
// A run's silence of the speaker: the level asked last is noted as the run begins, an audible speaker is
// silenced while the run measures, and the noted level is given back as the run ends.
//
// The give-back is the ask made when the run was asked to stop (WorkerThread::askStop), or as it ends
// when it ended by itself: a level asked during the run (a volume key) is older and gives way to it,
// while whatever is asked after the stop (a key, the decoder install's park) is newer and stands, the
// give-back then sending nothing. A stop asked while the silence was being begun counts from the
// silence.

#include "platform/base/Event.h"

#include <cstdint>

class Volume;
class WorkerThread;

class SpeakerSilence {
public:
    // Notes the level asked last (0: muted).
    SpeakerSilence(Volume& volume, WorkerThread& worker);

    // Silences the speaker when it is audible, with these tries, cut by the run's stop; nothing once the
    // run was asked to stop.
    void silence(std::uint32_t tries);
    bool silenced() const { return silenceMade_ != 0; }
    // The level noted, which the give-back sends.
    std::uint8_t level() const { return level_; }
    // As the run ends: gives the noted level back, with these tries, cut by the put-back's cancel.
    void giveBack(std::uint32_t tries);

private:
    Volume& volume_;
    WorkerThread& worker_;
    const std::uint8_t level_;
    std::uint64_t silenceMade_ = 0; // the silence's ask (0: not silenced)
};
