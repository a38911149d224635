/*
 * Fills sides A and B either from the manual results (live into A, reference into B) or from
 * chosen stages of two sequence results. It then serves each slot's record by side and slot, null
 * where the slot has no data. The pairless record is set apart and kept until the next setPairless
 * call.
 */
#include "passes/rfspectrum/SpectrumRecords.h"

#include "passes/rfspectrum/SeqRfSpectrumPass.h"

#include "jobdb/ResultsLayout.h"

// Each Side holds kPairs records of kBytes bytes, so both are allocated once here and reused by
// every later take.
SpectrumRecords::SpectrumRecords() : a_(std::make_unique<Side>()), b_(std::make_unique<Side>()) {}

void SpectrumRecords::takeManual(const jobdb::ManualResults& results) {
    using jobdb::ManualResults;
    const auto copy = [&](ManualResults::Set set, Side& side) {
        results.read(set, [&](const ManualResults::Parts& p) {
            for (std::size_t i = 0; i < p.rfSpectrum.size(); ++i) {
                side.records[i] = p.rfSpectrum[i].spectrum;
                // A nonzero status marks the slot as holding data; with a zero status the copied
                // bytes stay but record() hides them.
                side.hasData[i] = p.rfSpectrum[i].status != 0;
            }
        });
    };
    copy(ManualResults::Live, *a_);
    copy(ManualResults::Reference, *b_);
}

void SpectrumRecords::copyStage(const jobdb::SequenceResults& sequence, int stage, Side& side) {
    const jobdb::RfSpectrumResultBlock* block = SeqRfSpectrumPass::blockOf(sequence, stage);
    for (int i = 0; i < kPairs; ++i) {
        // With no block the flag stays kNoRecord, so every slot reads as empty and its bytes keep
        // whatever the previous take left.
        std::uint8_t flag = jobdb::ResultsLayout::kNoRecord;
        if (block) block->get(i, &flag, &side.records[static_cast<std::size_t>(i)]);
        side.hasData[static_cast<std::size_t>(i)] = block && flag != jobdb::ResultsLayout::kNoRecord;
    }
}

void SpectrumRecords::takeSequence(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference,
                                   const SequenceChoice& choice) {
    copyStage(live, choice.stage, *a_);
    copyStage(choice.compareLive ? live : reference, choice.compareStage, *b_);
}

bool SpectrumRecords::hasData(int side, int slot) const {
    // The range test runs before indexing; any side other than 1 reads side A.
    return slot >= 0 && slot < kPairs && this->side(side).hasData[static_cast<std::size_t>(slot)];
}

const SpectrumRecords::Record* SpectrumRecords::record(int side, int slot) const {
    if (!hasData(side, slot)) return nullptr;
    return &this->side(side).records[static_cast<std::size_t>(slot)];
}

void SpectrumRecords::setPairless(const Record* record) {
    // A null record zeroes the copy and makes pairless() return null.
    pairlessValid_ = record != nullptr;
    if (record)
        pairless_ = *record;
    else
        pairless_.fill(0);
}
