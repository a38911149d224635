#pragma once
// Stores a sequence's note, replacing the one it had.

#include "jobdb/DBOperation.h"
#include "jobdb/SequenceNoteTable.h"

#include <string>

namespace jobdb {

class SaveSequenceNoteOp : public DBOperation {
public:
    SaveSequenceNoteOp(std::int64_t sequenceId, std::string note)
        : sequenceId_(sequenceId), note_(std::move(note)) {}

protected:
    int doWork() override { return SequenceNoteTable().save(db_, this, sequenceId_, note_) ? 1 : 0; }

private:
    const std::int64_t sequenceId_;
    const std::string note_;
};

} // namespace jobdb
