#pragma once
// Reads a stored sequence's note (empty when it has none).

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceNoteTable.h"

#include <string>

namespace jobdb {

class LoadSequenceNoteOp : public DBOperation {
public:
    LoadSequenceNoteOp(std::int64_t sequenceId, std::string& note) : sequenceId_(sequenceId), note_(note) {}

protected:
    int doWork() override { return SequenceNoteTable().load(db_, this, sequenceId_, note_) ? 1 : 0; }

private:
    const std::int64_t sequenceId_;
    std::string& note_;
};

} // namespace jobdb
