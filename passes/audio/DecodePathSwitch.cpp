#include "passes/audio/DecodePathSwitch.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/smc/AudioSource.h"
#include "core/model/SideBySide.h"

int DecodePathSwitch::apply(AudioSource& source, AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                            plat::Event* cancel) {
    std::uint8_t mode = 0, level = 0;
    modes.getMode(mode, level);
    return applyFrom(source, modes, mode, level, digital, tries, cancel);
}

int DecodePathSwitch::applyFront(AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                                 plat::Event* cancel) {
    std::uint8_t mode = 0, level = 0;
    modes.getMode(mode, level);
    return applyFrontFrom(modes, mode, level, digital, tries, cancel);
}

int DecodePathSwitch::applyFrontFrom(AnalogModeSelect& modes, std::uint8_t inUseMode, std::uint8_t inUseLevel,
                                     bool digital, std::uint32_t tries, plat::Event* cancel) {
    modes.saveMode(inUseMode, inUseLevel);
    std::uint8_t mode = 0, level = 0;
    modes.getSavedMode(digital ? 1 : 0, mode, level);
    mode = static_cast<std::uint8_t>(digital ? mode | AnalogModeSelect::kPairSelect
                                             : mode & ~AnalogModeSelect::kPairSelect);
    const int result = modes.setMode(mode, level, tries, cancel);
    modes.saveMode(mode, level);
    return result;
}

int DecodePathSwitch::applyFrom(AudioSource& source, AnalogModeSelect& modes, std::uint8_t inUseMode,
                                std::uint8_t inUseLevel, bool digital, std::uint32_t tries,
                                plat::Event* cancel) {
    // The SMC's source and the analog board's mode each on its own: a silent SMC never keeps the front
    // end from its path, nor a silent analog board the speaker from its source.
    int sourceResult = 0, modeResult = 0;
    SideBySide::run(
        {[&] { sourceResult = source.set(static_cast<std::uint8_t>(digital ? 1 : 0), tries, cancel); },
         [&] { modeResult = applyFrontFrom(modes, inUseMode, inUseLevel, digital, tries, cancel); }});
    return sourceResult == 1 && modeResult == 1 ? 1 : 0;
}
