#pragma once
// The boards parked around a phone-system decoder install: the speaker's audio source off, the analog
// front end without its pair-A bit, the speaker silent; afterwards the PBX board's system, channels and
// audio byte asked again and the audio source and its remembered front-end mode brought back. Board
// requests only, for a worker: failures are not reported and the restore runs in any case.

#include "platform/base/Event.h"

#include <cstdint>

class AnalogModeSelect;
class AudioSource;
class Device;
class PbxAudioMode;
class PbxChannelSelect;
class PhoneSystemTable;
class Volume;

class ParkedBoards {
public:
    static constexpr std::uint32_t kTries = 5;

    struct Parts {
        AudioSource& audioSource;
        AnalogModeSelect& modeSelect;
        Volume& volume;
        PhoneSystemTable& phoneSystems;
        PbxChannelSelect& channels;
        PbxAudioMode& audioMode;
    };

    explicit ParkedBoards(Device& device);
    explicit ParkedBoards(const Parts& parts);

    // Remembers whether the audio source was 1, then sets it to 0, the front-end mode with bit 0x40
    // cleared, and the volume to silence.
    void park(plat::Event* cancel);
    // Asks the PBX board for its system, channels and audio byte; sets the audio source back and sends
    // the front-end mode remembered for it.
    void restore(plat::Event* cancel);

    bool audioSourceWasOn() const { return audioWasOn_; }

private:
    Parts parts_;
    bool audioWasOn_ = false;
};
