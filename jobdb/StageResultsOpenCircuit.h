#pragma once
// The Open Circuit stage (3): the five common blocks, then FDR and NLJD.

#include "jobdb/FdrResultBlock.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/StageResults.h"

namespace jobdb {

class StageResultsOpenCircuit : public StageResults {
public:
    explicit StageResultsOpenCircuit(SequenceResults* owner);

    FdrResultBlock* getFdr() { return &fdr_; }
    const FdrResultBlock* getFdr() const { return &fdr_; }
    NljdResultBlock* getNljd() { return &nljd_; }
    const NljdResultBlock* getNljd() const { return &nljd_; }
    // Every block, the added ones too; flags of the other stage untouched, nobody notified.
    void copyAllTo(StageResultsOpenCircuit& other) const;

private:
    FdrResultBlock fdr_;
    NljdResultBlock nljd_;
};

} // namespace jobdb
