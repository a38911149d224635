#pragma once
// A new stored sequence reaches the job whole or not at all: its T_SEQUENCE row and the data the
// operator then saves into it are written in one transaction, held open from before the row is made
// until the data is in. Every operation run meanwhile is a savepoint of it. Dropped without commit
// (the data was not saved, or a step failed), it rolls back: the job is as it was, and the blocks the
// save marked saved are unsaved again. A program killed before the commit leaves only a journal,
// which the next opening plays back.

#include <vector>

struct sqlite3;

namespace jobdb {

class ResultBlock;
class SequenceResults;

class NewSequenceTransaction {
public:
    NewSequenceTransaction(sqlite3* db, SequenceResults& live);
    ~NewSequenceTransaction();
    NewSequenceTransaction(const NewSequenceTransaction&) = delete;
    NewSequenceTransaction& operator=(const NewSequenceTransaction&) = delete;

    bool begun() const { return open_; }
    // Writes the whole under the progress dialog; a failed commit rolls back. True when committed.
    bool commit();
    void rollback();

private:
    sqlite3* db_;
    SequenceResults& live_;
    std::vector<ResultBlock*> unsaved_; // the blocks unsaved when the transaction began
    bool open_ = false;
};

} // namespace jobdb
