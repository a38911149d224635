#pragma once
// Stored sequences: T_SEQUENCE (NAME, DATE, TARGET_IID; its row id is the sequence id) and the walks
// over the eight stage tables for whole sequences. Made on the stack per call, bound to the store its
// stage tables read and write.
//
// A sequence's note (T_SEQUENCE_NOTE) goes when the sequence goes, so a later sequence that gets the
// same row id cannot inherit it. Saves refuse id 0 and a sequence whose row is gone.

#include "jobdb/CancelSource.h"
#include "jobdb/SequenceRow.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace jobdb {

class SequenceResults;

class SequenceTable {
public:
    explicit SequenceTable(SequenceResults& store) : store_(store) {}

    static bool createTable(sqlite3* db);
    // Fails while the job has no T_SEQUENCE; counts also sequences whose target is gone.
    bool count(sqlite3* db, CancelSource* cancel, int& out);
    // A new sequence row for a target; a sequence of the same name on that target is replaced and its
    // stage data and note go with it. 0 is never a valid new id.
    bool insert(sqlite3* db, CancelSource* cancel, const std::string& name, std::int64_t targetRowId,
                std::int64_t& outRowId);
    // The sequence row, its note and its stage and data rows of every family.
    bool remove(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId);
    // The stage and data rows of one stage (-1: all five) of every family; the sequence row stays.
    bool removeStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage);
    bool load(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId);
    bool loadStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int stage);
    bool saveAll(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int unsavedOnly,
                 int unsavedAndEmpty);
    bool saveStages(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, int unsavedOnly,
                    int unsavedAndEmpty, int stage);
    // Sequences with their targets, by sequence name, then target name; a sequence whose target is
    // gone is left out, one whose date is no timestamp is listed undated. A job without targets lists
    // nothing.
    bool list(sqlite3* db, CancelSource* cancel, SequenceRowArray& out);
    // Removes every sequence of the target.
    bool removeForTarget(sqlite3* db, CancelSource* cancel, std::int64_t targetRowId);
    // True when the id is not 0 and its T_SEQUENCE row exists.
    static bool exists(sqlite3* db, CancelSource* cancel, std::int64_t sequenceId, bool& found);

private:
    SequenceResults& store_;
};

} // namespace jobdb
