#pragma once
// What the sequence audio screen's list shows: A is the audio block of the live sequence's current
// stage, B that of the live sequence (comparing within it) or of the reference sequence in the compare
// stage, copied under the sequences' locks on each refresh; a row's analog and digital levels and its
// detect mark by the compare view and difference kind.

#include "passes/audio/AudioCellMath.h"

#include "jobdb/AudioResultBlock.h"
#include "jobdb/SequenceResults.h"

#include <array>

class SeqAudioModel {
public:
    struct Choice {
        int stage = 0;
        bool compareLive = false; // B from the live sequence
        int compareStage = 0;
        std::uint8_t compareView = 0;
        std::uint8_t differenceMode = 0;
    };
    struct Row {
        int analog = AudioCellMath::kNoLevel;
        int digital = AudioCellMath::kNoLevel;
        bool detect = false;
        bool operator==(const Row&) const = default;
    };

    SeqAudioModel(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference)
        : live_(live), reference_(reference) {}

    void refresh(const Choice& choice);
    // By natural pair index.
    Row row(int pair) const;

private:
    using Entries = std::array<jobdb::AudioEntry, jobdb::ResultsLayout::kPairCount>;
    static void copyStage(const jobdb::SequenceResults& sequence, int stage, Entries& into);

    const jobdb::SequenceResults& live_;
    const jobdb::SequenceResults& reference_;
    Choice choice_;
    Entries a_{};
    Entries b_{};
};
