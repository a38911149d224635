#pragma once
// Saves every stage of every family of the sequence.

#include "jobdb/SequenceSaveOp.h"

namespace jobdb {

class SaveSequenceOp : public SequenceSaveOp {
public:
    using SequenceSaveOp::SequenceSaveOp;

protected:
    int doWork() override;
    std::vector<ResultBlock*> savedBlocks() override;
};

} // namespace jobdb
