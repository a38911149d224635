/*
 * Parks and restores six board controls around an install, through the references held in Parts.
 * park must run before restore, since restore depends on the audio state that park saved.
 */
#include "screens/system/ParkedBoards.h"

#include "core/startup/Device.h"

ParkedBoards::ParkedBoards(Device& d)
    : ParkedBoards(
          Parts{d.audioSource, d.modeSelect, d.volume, d.phoneSystems, d.pbxChannels, d.pbxAudioMode}) {}

ParkedBoards::ParkedBoards(const Parts& parts) : parts_(parts) {}

void ParkedBoards::park(plat::Event* cancel) {
    // This is read before the source is switched off; otherwise restore would always see it as
    // off.
    audioWasOn_ = parts_.audioSource.asked() == 1;
    parts_.audioSource.set(std::uint8_t{0}, kTries, cancel);
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getMode(mode, level);
    // Only the pair-select bit is cleared; the other mode bits and the level are sent back
    // unchanged.
    parts_.modeSelect.setMode(static_cast<std::uint8_t>(mode & ~AnalogModeSelect::kPairSelect), level, kTries,
                              cancel);
    parts_.volume.silence(kTries, cancel);
}

void ParkedBoards::restore(plat::Event* cancel) {
    parts_.phoneSystems.query(kTries, cancel);
    parts_.channels.query(kTries, cancel);
    parts_.audioMode.query(kTries, cancel);
    parts_.audioSource.set(static_cast<std::uint8_t>(audioWasOn_ ? 1 : 0), kTries, cancel);
    std::uint8_t mode = 0, level = 0;
    parts_.modeSelect.getSavedMode(audioWasOn_ ? 1 : 0, mode, level);
    parts_.modeSelect.setMode(mode, level, kTries, cancel);
}
