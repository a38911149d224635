#pragma once
// Switches the listening path between the analog front end and the PBX board's digital decode: the
// mode in use is remembered first (so a gain set by the knob is kept), the speaker's source is set, and
// the remembered mode of the new path (bit 6 set for the digital path) is sent and remembered. Both
// audio panels use it. Results: 1 when the board confirmed both writes.

#include <cstdint>

class AnalogModeSelect;
namespace plat {
class Event;
}
class AudioSource;

class DecodePathSwitch {
public:
    // cancel (may be null) ends the requests early.
    static int apply(AudioSource& source, AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                     plat::Event* cancel = nullptr);
    // The same with the mode in use given by the caller, for one that sent a mode the board has not
    // reported yet.
    static int applyFrom(AudioSource& source, AnalogModeSelect& modes, std::uint8_t inUseMode,
                         std::uint8_t inUseLevel, bool digital, std::uint32_t tries,
                         plat::Event* cancel = nullptr);
    // The analog board's part alone (the SMC's source sent by the caller on the SMC's own line).
    static int applyFront(AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                          plat::Event* cancel = nullptr);
    static int applyFrontFrom(AnalogModeSelect& modes, std::uint8_t inUseMode, std::uint8_t inUseLevel,
                              bool digital, std::uint32_t tries, plat::Event* cancel);
};
