#pragma once
// Switches the listening path between the analog front end and the PBX board's digital decode: the
// mode in use is remembered first (so a gain set by the knob is kept), the speaker's source is set, and
// the remembered mode of the new path (bit 6 set for the digital path) is sent and remembered. Both
// audio panels and the manual audio screen use it. The SMC's source and the analog board's mode are a
// part each, sent on each board's own line (BoardRequests::postEach): a silent SMC never keeps the front
// end from its path, nor a silent analog board the speaker from its source.

#include "core/model/BoardRequests.h"

#include <cstdint>
#include <vector>

class AnalogModeSelect;
namespace plat {
class Event;
}
class AudioSource;

class DecodePathSwitch {
public:
    // The SMC's part and the analog board's part; the mode in use is read as the analog part is sent.
    static std::vector<BoardRequests::Part> parts(AudioSource& source, AnalogModeSelect& modes, bool digital,
                                                  std::uint32_t tries);
    // The same with the mode in use given by the caller, for one that sent a mode the board has not
    // reported yet.
    static std::vector<BoardRequests::Part> partsFrom(AudioSource& source, AnalogModeSelect& modes,
                                                      std::uint8_t inUseMode, std::uint8_t inUseLevel,
                                                      bool digital, std::uint32_t tries);
    // The analog board's part alone; 1 when the board confirmed it.
    static int applyFront(AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                          plat::Event* cancel = nullptr);

private:
    static int applyFrontFrom(AnalogModeSelect& modes, std::uint8_t inUseMode, std::uint8_t inUseLevel,
                              bool digital, std::uint32_t tries, plat::Event* cancel);
    static BoardRequests::Part sourcePart(AudioSource& source, bool digital, std::uint32_t tries);
};
