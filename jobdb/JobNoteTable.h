#pragma once
// T_JOB_NOTE: the job's free note, at most one row.

#include "jobdb/CancelSource.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace jobdb {

class JobNoteTable {
public:
    virtual ~JobNoteTable() = default;
    virtual bool create(sqlite3* db, CancelSource* cancel);
    // The stored note; a job without one (or without the table) gives an empty note and success.
    virtual bool load(sqlite3* db, CancelSource* cancel, std::string& note);
    // Replaces any earlier note.
    virtual bool save(sqlite3* db, CancelSource* cancel, std::string_view note);
};

} // namespace jobdb
