#pragma once
// The End of Line stage (4): the five common blocks, then FDR.

#include "jobdb/FdrResultBlock.h"
#include "jobdb/StageResults.h"

namespace jobdb {

class StageResultsEndOfLine : public StageResults {
public:
    explicit StageResultsEndOfLine(SequenceResults* owner);

    FdrResultBlock* getFdr() { return &fdr_; }
    const FdrResultBlock* getFdr() const { return &fdr_; }
    // Every block, the added ones too; flags of the other stage untouched, nobody notified.
    void copyAllTo(StageResultsEndOfLine& other) const;

private:
    FdrResultBlock fdr_;
};

} // namespace jobdb
