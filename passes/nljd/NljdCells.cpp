/*
 * Turns stored NLJD levels into list values, passing the live side and the compared side through
 * CompareCell::shown for the chosen compare view.
 */
#include "passes/nljd/NljdCells.h"

#include "passes/common/CompareCell.h"
#include "passes/nljd/SeqNljdPass.h"

namespace NljdCells {

Levels manual(const jobdb::ManualResults& results, int natural, int harmonic, RfLevelCells::View view) {
    // A natural pair outside the manual table shows nothing.
    if (natural < 0 || natural >= jobdb::ManualResults::kPairs) return {};
    const auto side = [&](jobdb::ManualResults::Set set) {
        return results.read(set, [&](const jobdb::ManualResults::Parts& p) -> Levels {
            const jobdb::ManualResults::NljdCell& c = p.nljd[static_cast<std::size_t>(natural)];
            // Harmonic 0 selects the 2nd harmonic, any other value the 3rd.
            const jobdb::ManualResults::NljdHarmonic& h = harmonic == 0 ? c.second : c.third;
            // A status of 0 means the harmonic was never measured, so both last and highest are
            // empty.
            if (!h.status) return {};
            return {h.value, h.peak};
        });
    };
    const Levels a = side(jobdb::ManualResults::Live), b = side(jobdb::ManualResults::Reference);
    return {CompareCell::shown(view.compare, view.difference, a.last, b.last),
            CompareCell::shown(view.compare, view.difference, a.highest, b.highest)};
}

std::optional<int> sequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                            bool compareLive, RfLevelCells::View view, int natural, int harmonic) {
    const auto side = [&](const jobdb::SequenceResults& sequence) -> std::optional<int> {
        const jobdb::NljdResultBlock* block = SeqNljdPass::block(sequence);
        std::uint8_t power = 0;
        // The defaults are kNoLevel, so a missing block or a failed get shows no level.
        std::uint16_t second = jobdb::ResultsLayout::kNoLevel, third = jobdb::ResultsLayout::kNoLevel;
        if (block) block->get(natural, &power, &second, &third);
        const std::uint16_t v = harmonic == 0 ? second : third;
        return v < 256 ? std::optional<int>(v) : std::nullopt;
    };
    // Side B is read from the live sequence when compareLive is set, else from the reference.
    return CompareCell::shown(view.compare, view.difference, side(live), side(compareLive ? live : reference));
}

} // namespace NljdCells
