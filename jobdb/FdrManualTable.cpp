/*
 * Stores and loads a manual FDR run's per-pair trace records in one data table, keyed by the run
 * id and the pair's two wire numbers. saveData copies the live records once, then turns each pair
 * that holds a trace into a row of its wires, its status and a blob of packed doubles. loadData
 * maps each row's wires back to a pair and rebuilds that record in the live store. Creating and
 * deleting work on the same single table, kFdrManualData.
 */
#include "jobdb/FdrManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/LittleEndian.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

#include <array>
#include <memory>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

// With UNIQUE (RIID, PRI, SEC) and INSERT OR REPLACE, saving a run again replaces a pair's row
// instead of adding a second one.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, "
                                "SEC INTEGER NOT NULL, FLAGS INTEGER NOT NULL, FFTED_DATA BLOB NOT NULL, "
                                "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, FFTED_DATA) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, FFTED_DATA FROM %s WHERE RIID=?;";
// 512 doubles of 8 bytes each: 512 × 8 = 4,096 bytes per trace.
constexpr std::size_t kTraceBytes = 4096;
constexpr std::size_t kTracePoints = 512;

using Records = std::array<ManualResults::FdrRecord, ManualResults::kPairs>;

} // namespace

const char* FdrManualTable::headerTableName() const {
    return kFdrManual;
}

bool FdrManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, kCreate, {kFdrManualData});
}

bool FdrManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(db, cancel, {kFdrManualData}, runId);
}

bool FdrManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // The records are copied out of the live store once, on the heap, so the row callback reads
    // this snapshot and not the store.
    auto live = std::make_unique<Records>();
    store_.read(ManualResults::Live, [&](const auto& p) { *live = p.fdr; });
    // One buffer serves every row: both traces are always packed into it, and only its first 4,096
    // bytes are bound when twoTraces is zero.
    std::array<std::uint8_t, 2 * kTraceBytes> blob{};
    return DataRows::write(
        db, cancel, withTable(kInsert, kFdrManualData), runId, ManualResults::kPairs,
        [&](int i, std::vector<SqlValue>& v) {
            const ManualResults::FdrRecord& r = (*live)[i];
            int a = 0, b = 0;
            // A pair with status zero, or one whose index the labels cannot turn into two wire
            // numbers, gets no row.
            if (!r.status || !PairLabels::naturalPairToWires(i, 0, a, b)) return false;
            LittleEndian::fromDoubles(r.shortTrace.data(), kTracePoints, blob.data());
            LittleEndian::fromDoubles(r.longTrace.data(), kTracePoints, blob.data() + kTraceBytes);
            // For example, twoTraces 1 binds 8,192 bytes; twoTraces 0 binds 4,096, and the packed
            // long trace is not stored.
            const std::size_t size = r.twoTraces ? 2 * kTraceBytes : kTraceBytes;
            // Values go in column order PRI, SEC, FLAGS, FFTED_DATA, with the record's status
            // stored as FLAGS.
            v.insert(v.end(), {a, b, static_cast<std::int32_t>(r.status), SqlBlob{blob.data(), size}});
            return true;
        });
}

bool FdrManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::read(db, cancel, withTable(kSelect, kFdrManualData), runId, [&](sqlite3_stmt* s) {
        int pair = 0;
        // A row whose wires map to no pair is passed over, and reading goes on.
        if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                            static_cast<int>(DataRows::integer(s, 1)), pair))
            return true;
        // Only bit 0 of FLAGS says whether a trace is held: FLAGS 3 holds one, FLAGS 2 does not.
        const bool holdsTrace = (DataRows::integer(s, 2) & 1) != 0;
        int size = 0;
        const std::uint8_t* data = DataRows::blob(s, 3, size);
        // Rows without a trace skip the length check; a traced row of, say, 6,000 bytes ends the
        // load with false.
        if (holdsTrace && size != static_cast<int>(kTraceBytes) && size != static_cast<int>(2 * kTraceBytes))
            return false; // a trace of another length is no trace of ours
        store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
            ManualResults::FdrRecord& r = p.fdr[pair];
            // A row without a trace clears the record's flags and leaves its trace arrays as they
            // were.
            if (!holdsTrace) {
                r.status = 0;
                r.twoTraces = 0;
                return;
            }
            // 8,192 bytes sets twoTraces and reads the long trace from offset 4,096. With 4,096
            // bytes only the short trace is refreshed and the long one keeps its old contents.
            // Status becomes 1 whatever the stored FLAGS value.
            r.twoTraces = size == static_cast<int>(2 * kTraceBytes) ? 1 : 0;
            r.status = 1;
            LittleEndian::toDoubles(data, kTracePoints, r.shortTrace.data());
            if (r.twoTraces) LittleEndian::toDoubles(data + kTraceBytes, kTracePoints, r.longTrace.data());
        });
        return true;
    });
}

} // namespace jobdb
