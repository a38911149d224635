#pragma once
// Stores the job's note in place of any earlier one.

#include "jobdb/DBOperation.h"
#include "jobdb/JobNoteTable.h"

#include <string>

namespace jobdb {

class SaveJobNoteOp : public DBOperation {
public:
    explicit SaveJobNoteOp(std::string note) : note_(std::move(note)) {}

protected:
    int doWork() override { return JobNoteTable().save(db_, this, note_); }

private:
    const std::string note_;
};

} // namespace jobdb
