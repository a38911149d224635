/*
 * Holds copies of the live and reference FDR records and the pairless record, and turns a View
 * into an ordered list of traces to draw. Other shown pairs come first, in the other-pair colour.
 * The current pair comes last, in its compare area and also whole in the overview. A record's
 * Short trace counts only when status is nonzero, and its Long trace only when twoTraces is
 * nonzero.
 */
#include "passes/fdr/FdrPlotModel.h"

void FdrPlotModel::take(const jobdb::ManualResults& results) {
    // Each set is copied whole within its own read.
    results.read(jobdb::ManualResults::Live, [&](const jobdb::ManualResults::Parts& p) { live_ = p.fdr; });
    results.read(jobdb::ManualResults::Reference, [&](const jobdb::ManualResults::Parts& p) { reference_ = p.fdr; });
}

const std::array<double, 512>* FdrPlotModel::traceOf(const Record& r, int range) {
    if (range == 1) return r.twoTraces != 0 ? &r.longTrace : nullptr;
    return r.status != 0 ? &r.shortTrace : nullptr;
}

std::vector<FdrPlotModel::Trace> FdrPlotModel::traces(const View& view) const {
    std::vector<Trace> out;
    // compareView 2 (difference) shows both sets.
    const bool showLive = view.compareView == 0 || view.compareView == 2;
    const bool showReference = view.compareView == 1 || view.compareView == 2;
    if (!view.testRunning) {
        for (int slot = 0; slot < jobdb::ManualResults::kPairs; ++slot) {
            const auto k = static_cast<std::size_t>(slot);
            // The current slot is skipped here so that it is appended last, after the other pairs.
            if (slot == view.currentSlot || !view.shown[k]) continue;
            if (showLive)
                if (const auto* t = traceOf(live_[k], view.range)) out.push_back({t, Area::Live, false, kOtherPairColour});
            if (showReference)
                if (const auto* t = traceOf(reference_[k], view.range))
                    out.push_back({t, Area::Reference, false, kOtherPairColour});
        }
    }
    // A current slot outside the pair range, such as -1, draws the pairless record in the live
    // area and the overview, and nothing else for the current pair.
    if (view.currentSlot < 0 || view.currentSlot >= jobdb::ManualResults::kPairs) {
        if (const auto* t = traceOf(pairless_, view.range)) {
            out.push_back({t, Area::Live, false, kCurrentPairColour});
            out.push_back({t, Area::Overview, true, kCurrentPairColour});
        }
        return out;
    }
    const auto k = static_cast<std::size_t>(view.currentSlot);
    bool liveDrawn = false;
    if (showLive)
        if (const auto* t = traceOf(live_[k], view.range)) {
            out.push_back({t, Area::Live, false, kCurrentPairColour});
            out.push_back({t, Area::Overview, true, kCurrentPairColour});
            liveDrawn = true;
        }
    if (showReference)
        if (const auto* t = traceOf(reference_[k], view.range)) {
            out.push_back({t, Area::Reference, false, kCurrentPairColour});
            // The reference trace goes to the overview only when no live trace was drawn, so the
            // overview gets at most one current trace. For example, compareView 1 puts the
            // reference trace there.
            if (!liveDrawn) out.push_back({t, Area::Overview, true, kCurrentPairColour});
        }
    return out;
}

// Only status, which marks the Short trace, is read here. In the difference view, either set is
// enough.
bool FdrPlotModel::hasData(int slot, int compareView) const {
    if (slot < 0 || slot >= jobdb::ManualResults::kPairs) return false;
    const auto k = static_cast<std::size_t>(slot);
    if (compareView == 0) return live_[k].status != 0;
    if (compareView == 1) return reference_[k].status != 0;
    return live_[k].status != 0 || reference_[k].status != 0;
}
