#pragma once
// The stored runs of one manual test: a header table (NAME, DATE; one row per run) and the family's
// data tables, whose rows carry the header row id in RIID. The base class owns the header table;
// ManualFamilyTable supplies a test's data tables from its description (ManualTableFactory makes the
// table of a test). Data goes between the tables and the live part of ManualResults.
//
// Cells are labelled with the pair mode their data was taken in (pairs mode 0, shield 1, earth 2),
// never with the operator's current mode; a cell without a label on this hardware is not written.
// Every value travels as a bound parameter.

#include "jobdb/CancelSource.h"
#include "jobdb/ManualResults.h"
#include "jobdb/RunHeader.h"

#include <cstdint>
#include <string>

struct sqlite3;

namespace jobdb {

class ManualRunTable {
public:
    explicit ManualRunTable(ManualResults& store) : store_(store) {}
    virtual ~ManualRunTable() = default;

    // Every run: row id, name and date, ordered by name (the newest first among equal names); a run
    // whose date is no valid timestamp is listed undated. Creates the tables when missing.
    virtual bool listRuns(sqlite3* db, CancelSource* cancel, RunHeaderArray& out);
    // The run's rows into the live part of the store; cells without a row keep what they held.
    virtual bool loadRun(sqlite3* db, CancelSource* cancel, std::int64_t runId);
    virtual bool createTables(sqlite3* db, CancelSource* cancel);
    // A header row (name, now) and the live data; the new run's id into outRunId when given.
    virtual bool insertRun(sqlite3* db, CancelSource* cancel, const std::string& name,
                           std::int64_t* outRunId = nullptr);
    virtual bool deleteRun(sqlite3* db, CancelSource* cancel, std::int64_t runId);
    // Fails on a job whose tables of this family were never created.
    virtual bool countRuns(sqlite3* db, CancelSource* cancel, int& out);

    virtual const char* headerTableName() const = 0;

protected:
    virtual bool createDataTables(sqlite3* db, CancelSource* cancel) = 0;
    virtual bool saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) = 0;
    virtual bool deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) = 0;
    virtual bool loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) = 0;

    ManualResults& store_;
};

} // namespace jobdb
