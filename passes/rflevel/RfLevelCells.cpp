/*
 * Works out each list cell as an optional level. Both sides are read as optionals, which are empty
 * when the block, entry or present flag is missing or the level is out of range, and
 * CompareCell::shown picks or combines them by the view. The manual list reads the live and
 * reference sets of the manual results. The sequence lists read the current stage from the live
 * sequence and the compare stage from whichever sequence compareLive chooses.
 */
#include "passes/rflevel/RfLevelCells.h"

#include "passes/common/CompareCell.h"
#include "passes/rflevel/SeqRfLevelPass.h"

namespace RfLevelCells {

namespace {

std::optional<int> levelOf(std::uint16_t v) {
    return v < 256 ? std::optional<int>(v) : std::nullopt;
}

std::optional<int> pairLevel(const jobdb::SequenceResults& sequence, int stage, int natural) {
    const jobdb::RfLevelResultBlock* block = SeqRfLevelPass::levelBlock(sequence, stage);
    std::uint16_t level = jobdb::ResultsLayout::kNoLevel;
    // With no block (a stage outside 0-4 or a block of another type) the level stays kNoLevel, so
    // the cell is empty.
    if (block) block->get(natural, &level);
    return levelOf(level);
}

std::optional<int> bandLevel(const jobdb::SequenceResults& sequence, int stage, int band) {
    const jobdb::RfAntennaResultBlock* block = SeqRfLevelPass::antennaBlock(sequence, stage);
    std::uint16_t low = jobdb::ResultsLayout::kNoLevel, high = jobdb::ResultsLayout::kNoLevel;
    if (block) block->get(&low, &high);
    // Any band other than 0 reads the high value.
    return levelOf(band == 0 ? low : high);
}

} // namespace

std::optional<int> manual(const jobdb::ManualResults& results, int natural, View view) {
    // A natural pair outside the manual range gives an empty cell before rfLevel is indexed.
    if (natural < 0 || natural >= jobdb::ManualResults::kPairs) return std::nullopt;
    const auto cellOf = [&](jobdb::ManualResults::Set set) {
        return results.read(set, [&](const jobdb::ManualResults::Parts& p) -> std::optional<int> {
            const jobdb::ManualResults::RfLevelCell& c = p.rfLevel[static_cast<std::size_t>(natural)];
            return c.present ? std::optional<int>(c.level) : std::nullopt;
        });
    };
    return CompareCell::shown(view.compare, view.difference, cellOf(jobdb::ManualResults::Live),
                              cellOf(jobdb::ManualResults::Reference));
}

std::optional<int> sequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                            const SequenceChoice& choice, int natural) {
    // A is always the live sequence; B is the reference sequence unless compareLive is set.
    const jobdb::SequenceResults& b = choice.compareLive ? live : reference;
    return CompareCell::shown(choice.view.compare, choice.view.difference, pairLevel(live, choice.stage, natural),
                              pairLevel(b, choice.compareStage, natural));
}

std::optional<int> antenna(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                           const SequenceChoice& choice, int band) {
    const jobdb::SequenceResults& b = choice.compareLive ? live : reference;
    return CompareCell::shown(choice.view.compare, choice.view.difference, bandLevel(live, choice.stage, band),
                              bandLevel(b, choice.compareStage, band));
}

} // namespace RfLevelCells
