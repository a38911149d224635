/*
 * Reads stored FDR records back for plotting. refresh fills side A from the live sequence and side
 * B from the live or reference sequence, then hands both to the model. The two record buffers sit
 * on the heap and are reused on every refresh.
 */
#include "passes/fdr/SeqFdrSource.h"

#include "passes/fdr/SeqFdrPass.h"

#include <cstring>

SeqFdrSource::SeqFdrSource(const jobdb::SequenceResults& live, const jobdb::SequenceResults& reference)
    : live_(live), reference_(reference), a_(std::make_unique<FdrPlotModel::Records>()),
      b_(std::make_unique<FdrPlotModel::Records>()) {}

void SeqFdrSource::copyStage(const jobdb::SequenceResults& sequence, int stage, FdrPlotModel::Records& records) {
    // Reset first, so a missing block or an empty slot leaves an empty record.
    records = {};
    const jobdb::FdrResultBlock* block = SeqFdrPass::blockOf(sequence, SeqFdrPass::stageOf(stage));
    if (!block) return;
    jobdb::FdrResultBlock::Record bytes{};
    for (std::size_t pair = 0; pair < records.size(); ++pair) {
        std::uint8_t flag = jobdb::ResultsLayout::kNoRecord;
        // A slot that cannot be read or holds kNoRecord is skipped.
        if (!block->get(static_cast<int>(pair), &flag, &bytes) || flag == jobdb::ResultsLayout::kNoRecord) continue;
        FdrPlotModel::Record& r = records[pair];
        // The record holds the Short trace's bytes followed by the Long trace's.
        std::memcpy(r.shortTrace.data(), bytes.data(), jobdb::ResultsLayout::kFdrTraceBytes);
        std::memcpy(r.longTrace.data(), bytes.data() + jobdb::ResultsLayout::kFdrTraceBytes,
                    jobdb::ResultsLayout::kFdrTraceBytes);
        r.status = (flag & 1) != 0 ? 1 : 0;
        r.twoTraces = (flag & 2) != 0 ? 1 : 0;
    }
}

void SeqFdrSource::refresh(const Choice& choice, FdrPlotModel& model) {
    copyStage(live_, choice.stage, *a_);
    copyStage(choice.compareLive ? live_ : reference_, choice.compareStage, *b_);
    model.take(*a_, *b_);
}
