#pragma once
// Chooses the line-audio back-end: the sound card (ALSA, the "default" capture device) when one opens,
// else the board simulator's line audio, and says so once in the log. The choice lives here so that
// the AudioSource interface knows none of its back-ends.

#include "platform/base/AudioSource.h"

#include <memory>
#include <string>

namespace plat {

class AudioSourceFactory {
public:
    // The sound card when one opens, else the simulator's line audio; null when neither opens.
    static std::unique_ptr<AudioSource> choose(unsigned sampleRate, unsigned channels);
    // The simulator's line-audio socket: set by the program or tests; else $VORNE_SIM_AUDIO.
    static void setSimulatorPath(const std::string& path);
    static std::string simulatorPath();
    // Tests: leave the sound card out of the choice.
    static void setSoundCardAllowed(bool allowed);
};

} // namespace plat
