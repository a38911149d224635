#pragma once
// The Disconnected stage (2): the five common blocks, then FDR and classify.

#include "jobdb/ClassifyResultBlock.h"
#include "jobdb/FdrResultBlock.h"
#include "jobdb/StageResults.h"

namespace jobdb {

class StageResultsDisconnected : public StageResults {
public:
    explicit StageResultsDisconnected(SequenceResults* owner);

    FdrResultBlock* getFdr() { return &fdr_; }
    const FdrResultBlock* getFdr() const { return &fdr_; }
    ClassifyResultBlock* getClassify() { return &classify_; }
    const ClassifyResultBlock* getClassify() const { return &classify_; }
    // Every block, the added ones too; flags of the other stage untouched, nobody notified.
    void copyAllTo(StageResultsDisconnected& other) const;

private:
    FdrResultBlock fdr_;
    ClassifyResultBlock classify_;
};

} // namespace jobdb
