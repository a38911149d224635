/*
 * Builds the board requests that move listening between the analog path and the digital decode.
 * sourcePart sets the SMC's source to 1 for digital or 0 for analog. applyFrontFrom saves the mode
 * in use, loads the saved mode of the target path, sets or clears the pair-select bit for it,
 * sends it and saves it again. parts reads the mode in use only when the analog part runs, while
 * partsFrom takes it from the caller.
 */
#include "passes/audio/DecodePathSwitch.h"

#include "core/boards/analog/AnalogModeSelect.h"
#include "core/boards/smc/AudioSource.h"

BoardRequests::Part DecodePathSwitch::sourcePart(AudioSource& source, bool digital, std::uint32_t tries) {
    // The lambda captures the source by reference, so the AudioSource must outlive the part until
    // it has been sent.
    return {BoardLines::kSmc, [&source, digital, tries](plat::Event* cancel) {
                return source.set(static_cast<std::uint8_t>(digital ? 1 : 0), tries, cancel);
            }};
}

std::vector<BoardRequests::Part> DecodePathSwitch::parts(AudioSource& source, AnalogModeSelect& modes,
                                                         bool digital, std::uint32_t tries) {
    return {sourcePart(source, digital, tries),
            {BoardLines::kAnalog, [&modes, digital, tries](plat::Event* cancel) {
                 return applyFront(modes, digital, tries, cancel);
             }}};
}

std::vector<BoardRequests::Part> DecodePathSwitch::partsFrom(AudioSource& source, AnalogModeSelect& modes,
                                                             std::uint8_t inUseMode, std::uint8_t inUseLevel,
                                                             bool digital, std::uint32_t tries) {
    return {sourcePart(source, digital, tries),
            {BoardLines::kAnalog, [&modes, inUseMode, inUseLevel, digital, tries](plat::Event* cancel) {
                 return applyFrontFrom(modes, inUseMode, inUseLevel, digital, tries, cancel);
             }}};
}

int DecodePathSwitch::applyFront(AnalogModeSelect& modes, bool digital, std::uint32_t tries,
                                 plat::Event* cancel) {
    std::uint8_t mode = 0, level = 0;
    // The mode is read from the board only when this part is sent, not when the parts are built.
    modes.getMode(mode, level);
    return applyFrontFrom(modes, mode, level, digital, tries, cancel);
}

int DecodePathSwitch::applyFrontFrom(AnalogModeSelect& modes, std::uint8_t inUseMode, std::uint8_t inUseLevel,
                                     bool digital, std::uint32_t tries, plat::Event* cancel) {
    // This save comes before getSavedMode so the path being left keeps what was in use; the saved
    // entry of the target path is read next.
    modes.saveMode(inUseMode, inUseLevel);
    std::uint8_t mode = 0, level = 0;
    // Saved slot 1 holds the digital path's mode and slot 0 the analog's. The pair-select bit is
    // then forced on for digital and off for analog, whatever the saved value held.
    modes.getSavedMode(digital ? 1 : 0, mode, level);
    mode = static_cast<std::uint8_t>(digital ? mode | AnalogModeSelect::kPairSelect
                                             : mode & ~AnalogModeSelect::kPairSelect);
    // The mode is saved after the send whatever its result, so an unconfirmed send still becomes
    // this path's remembered mode.
    const int result = modes.setMode(mode, level, tries, cancel);
    modes.saveMode(mode, level);
    return result;
}
