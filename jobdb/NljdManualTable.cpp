/*
 * Stores the live NLJD part of the manual results as one row per pair, keyed by run id and the
 * pair's two wire numbers, with status, last level and highest level for the second and third
 * harmonics. A save copies the 28 cells out of the store under one lock and writes from the copy.
 * A load turns each row's wires back into a pair index and writes that cell into the live part,
 * taking the lock once per row.
 */
#include "jobdb/NljdManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

#include <algorithm>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, "
                                "SEC INTEGER NOT NULL, FLAGS2 INTEGER NOT NULL, VALUE2 INTEGER NOT NULL, "
                                "PEAK2 INTEGER , FLAGS3 INTEGER, VALUE3 INTEGER, PEAK3 INTEGER, "
                                "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS2, VALUE2, PEAK2, FLAGS3, VALUE3, "
    "PEAK3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* kSelect =
    "SELECT PRI, SEC, FLAGS2, VALUE2, PEAK2, FLAGS3, VALUE3, PEAK3 FROM %s WHERE RIID=?;";

// Appends three values in column order FLAGS, VALUE, PEAK, each widened to a 32-bit integer.
void pushHarmonic(std::vector<SqlValue>& v, const ManualResults::NljdHarmonic& h) {
    v.insert(v.end(), {std::int32_t{h.status}, std::int32_t{h.value}, std::int32_t{h.peak}});
}

} // namespace

const char* NljdManualTable::headerTableName() const {
    return kNljdManual;
}

bool NljdManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, kCreate, {kNljdManualData});
}

bool NljdManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(db, cancel, {kNljdManualData}, runId);
}

bool NljdManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // The lambda returns the nljd array by value, so live is a copy taken under the lock, and the
    // writes below run without holding it.
    const auto live = store_.read(ManualResults::Live, [](const auto& p) { return p.nljd; });
    return DataRows::write(db, cancel, withTable(kInsert, kNljdManualData), runId, ManualResults::kPairs,
                           [&](int i, std::vector<SqlValue>& v) {
                               int a = 0, b = 0;
                               // Pair mode 0 labels the cell as a pairs-mode cell; an index with
                               // no wire labels on this hardware returns false and is not written.
                               if (!PairLabels::naturalPairToWires(i, 0, a, b)) return false;
                               v.insert(v.end(), {a, b});
                               pushHarmonic(v, live[i].second);
                               pushHarmonic(v, live[i].third);
                               return true;
                           });
}

bool NljdManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::read(db, cancel, withTable(kSelect, kNljdManualData), runId, [&](sqlite3_stmt* s) {
        int pair = 0;
        // Wires that name no pair skip this row without touching the store.
        if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                            static_cast<int>(DataRows::integer(s, 1)), pair))
            return true;
        std::int64_t level[4];
        for (int k = 0; k < 4; ++k) {
            // Maps k to the SELECT's columns, skipping the flags columns 2 and 5: k=0 gives 3
            // (VALUE2), k=1 gives 4 (PEAK2), k=2 gives 4+2=6 (VALUE3), k=3 gives 7 (PEAK3).
            level[k] = DataRows::integer(s, k < 2 ? 3 + k : 4 + k); // VALUE2, PEAK2, VALUE3, PEAK3
            // Any level outside 0..255 skips the whole row, so both harmonics of that pair keep
            // what they held.
            if (level[k] < 0 || level[k] > 255) return true;
        }
        auto harmonic = [&](int flagsColumn, std::int64_t value, std::int64_t peak) {
            return ManualResults::NljdHarmonic{
                static_cast<std::uint8_t>(DataRows::integer(s, flagsColumn) & 1),
                static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(std::max(value, peak))};
        };
        // Both harmonics of the pair are written under one lock; observers are not told here.
        store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
            p.nljd[pair].second = harmonic(2, level[0], level[1]);
            p.nljd[pair].third = harmonic(5, level[2], level[3]);
        });
        return true;
    });
}

} // namespace jobdb
