#pragma once
// Reads the job's note (empty when none is stored). A read: run without a transaction.

#include "jobdb/DBOperation.h"
#include "jobdb/JobNoteTable.h"

#include <string>

namespace jobdb {

class LoadJobNoteOp : public DBOperation {
public:
    explicit LoadJobNoteOp(std::string& note) : note_(note) {}

protected:
    int doWork() override { return JobNoteTable().load(db_, this, note_); }

private:
    std::string& note_;
};

} // namespace jobdb
