#pragma once
// The free-text note of a stored sequence: T_SEQUENCE_NOTE (PIID = the sequence id, NOTE).

#include "jobdb/CancelSource.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace jobdb {

class SequenceNoteTable {
public:
    virtual ~SequenceNoteTable() = default;
    virtual bool createTable(sqlite3* db);
    // A sequence without a note gives the empty text.
    virtual bool load(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, std::string& out);
    virtual bool save(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, const std::string& note);
    virtual bool remove(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId);
};

} // namespace jobdb
