/*
 * On each refresh, copies the audio entries of two stages into the A and B arrays. row then
 * answers only from those copies, never from the sequences.
 */
#include "passes/audio/SeqAudioModel.h"

void SeqAudioModel::copyStage(const jobdb::SequenceResults& sequence, int stage, Entries& into) {
    const jobdb::AudioResultBlock* block = sequence.stageAt(stage).getAudio();
    for (int pair = 0; pair < jobdb::ResultsLayout::kPairCount; ++pair) {
        jobdb::AudioEntry& e = into[static_cast<std::size_t>(pair)];
        // Each entry is reset before get, so anything get leaves unwritten reads as the default
        // entry.
        e = {};
        block->get(pair, &e.level, &e.correlation);
    }
}

void SeqAudioModel::refresh(const Choice& choice) {
    choice_ = choice;
    copyStage(live_, choice.stage, a_);
    // With compareLive, A and B both come from the live sequence, at stage and compareStage.
    copyStage(choice.compareLive ? live_ : reference_, choice.compareStage, b_);
}

SeqAudioModel::Row SeqAudioModel::row(int pair) const {
    // An out-of-range pair gives the default Row: no levels and no detect mark.
    if (pair < 0 || pair >= jobdb::ResultsLayout::kPairCount) return {};
    const jobdb::AudioEntry& a = a_[static_cast<std::size_t>(pair)];
    const jobdb::AudioEntry& b = b_[static_cast<std::size_t>(pair)];
    const std::uint8_t v = choice_.compareView, d = choice_.differenceMode;
    return {AudioCellMath::shownLevel(AudioCellMath::analogLevel(a.level), AudioCellMath::analogLevel(b.level), v, d),
            AudioCellMath::shownLevel(AudioCellMath::digitalLevel(a.level), AudioCellMath::digitalLevel(b.level), v, d),
            AudioCellMath::shownDetect(a.correlation, b.correlation, v)};
}
