/*
 * Keeps copies of the live and reference audio parts of the manual results. It answers one cell at
 * a time by pairing the live cell with the reference cell at the same list and index and handing
 * both to AudioCellMath::shown.
 */
#include "passes/audio/AudioResultsModel.h"

using jobdb::ManualResults;

void AudioResultsModel::take(const ManualResults& results) {
    live_ = results.read(ManualResults::Live, [](const ManualResults::Parts& p) { return p.audio; });
    reference_ = results.read(ManualResults::Reference, [](const ManualResults::Parts& p) { return p.audio; });
}

AudioCellMath::Shown AudioResultsModel::cell(AudioPass::List list, int index, std::uint8_t compareView,
                                             std::uint8_t differenceMode) const {
    // An index below 0 or past the end of its list gives no cell, and any List other than Pairs or
    // Shield reads the earth list.
    const auto pick = [list, index](const ManualResults::AudioPart& part) -> const ManualResults::AudioCell* {
        const auto i = static_cast<std::size_t>(index);
        switch (list) {
        case AudioPass::List::Pairs:
            return index >= 0 && i < part.pairs.size() ? &part.pairs[i] : nullptr;
        case AudioPass::List::Shield:
            return index >= 0 && i < part.shield.size() ? &part.shield[i] : nullptr;
        default:
            return index >= 0 && i < part.earth.size() ? &part.earth[i] : nullptr;
        }
    };
    const ManualResults::AudioCell* a = pick(live_);
    const ManualResults::AudioCell* b = pick(reference_);
    // A cell missing from either copy shows the default Shown, even when the other copy has it.
    if (!a || !b) return {};
    return AudioCellMath::shown(*a, *b, compareView, differenceMode);
}
