/*
 * Pure functions with no state. They turn the active test kind, the audio source (digital or not),
 * the running flag and the front-end mode byte into what the Audio panel enables and checks. They
 * also convert between slider positions and the volume and gain levels.
 */
#include "screens/panels/AudioPanelRules.h"

#include <algorithm>

namespace {

// The kinds whose screens listen through the preamplifier.
bool preKind(int kind) {
    switch (kind) {
    case 0:
    case 6:
    case 7:
    case 8:
    case 10:
    case 17:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

} // namespace

// The source rule (band-pass and pre only on the analog path) holds in every kind, so a change of source
// never enables what the kind disables.
AudioPanelRules::Enables AudioPanelRules::enables(int kind, bool digital, bool running) {
    // Example: kind 19, not running, digital: decode, pre and band-pass are set from the kind, and
    // then the digital rule clears pre and band-pass. Kind 11 keeps mute and sliders but turns the
    // digital button off.
    Enables e;
    const bool use = usable(kind);
    e.mute = e.sliders = use;
    e.digitalButton = true;
    switch (kind) {
    case 2:
    case 13:
        e.autoGain = e.bandpass = e.amFm = true;
        break;
    case 3:
    case 4:
    case 14:
    case 15:
        e.autoGain = e.bandpass = true;
        break;
    case 11:
        e.digitalButton = false;
        break;
    default:
        e.decode = kind == 8 || (kind == 19 && !running);
        e.pre = preKind(kind);
        e.bandpass = use;
        e.autoGain = use;
        break;
    }
    if (digital) e.bandpass = e.pre = false;
    return e;
}

AudioPanelRules::AmFmShown AudioPanelRules::amFmShown(int kind) {
    switch (kind) {
    case 2:
    case 13:
        return AmFmShown::FromMode;
    case 3:
    case 4:
    case 14:
    case 15:
        return AmFmShown::AmOnly;
    default:
        return AmFmShown::Neither;
    }
}

AudioPanelRules::Checks AudioPanelRules::amFmChecks(int kind, std::uint8_t mode) {
    switch (amFmShown(kind)) {
    case AmFmShown::FromMode:
        // The three input-path bits are compared whole: 0x10 checks AM, 0x08 checks FM, and 0x18
        // checks neither.
        return {(mode & kInputPath) == kAm, (mode & kInputPath) == kFm};
    case AmFmShown::AmOnly:
        return {true, false};
    case AmFmShown::Neither:
        break;
    }
    return {};
}

int AudioPanelRules::volumePosition(std::uint8_t volume) {
    // The slider runs opposite to the level: volume 38 gives position 108, volume 108 gives 38,
    // and volume 0 clamps to 38 and so also gives 108.
    return kVolumeMinPos + kVolumeMaxPos - std::clamp<int>(volume, kVolumeMinPos, kVolumeMaxPos);
}

std::uint8_t AudioPanelRules::volumeLevel(int position) {
    return static_cast<std::uint8_t>(kVolumeMinPos + kVolumeMaxPos - std::clamp(position, kVolumeMinPos, kVolumeMaxPos));
}

int AudioPanelRules::gainPosition(std::uint8_t level) {
    // Levels above 200 clamp: level 0 gives position 200, and 250 gives 0. gainLevel undoes this,
    // so position 50 gives level 150.
    return kGainMax - std::min<int>(level, kGainMax);
}

std::uint8_t AudioPanelRules::gainLevel(int position) {
    return static_cast<std::uint8_t>(kGainMax - std::clamp(position, 0, kGainMax));
}
