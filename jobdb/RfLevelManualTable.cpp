/*
 * Saves and loads the data rows of a manual RF level run. There is one row per pair of the live
 * manual results, keyed by run id and the pair's two wire numbers, holding the present flag and
 * the level. These are the create, delete, save and load overrides of ManualRunTable.
 */
#include "jobdb/RfLevelManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, "
                                "SEC INTEGER NOT NULL, FLAGS INTEGER NOT NULL, VALUE INTEGER NOT NULL, "
                                "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, VALUE) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, VALUE FROM %s WHERE RIID=?;";

} // namespace

const char* RfLevelManualTable::headerTableName() const {
    return kRfLevelManual;
}

bool RfLevelManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    // One create template serves every data table name in the list; here the list has one.
    return DataRows::createAll(db, cancel, kCreate, {kRfLevelManualData});
}

bool RfLevelManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(db, cancel, {kRfLevelManualData}, runId);
}

bool RfLevelManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // The lambda returns the live RF level array by value, so the rows are written from this copy.
    const auto live = store_.read(ManualResults::Live, [](const auto& p) { return p.rfLevel; });
    return DataRows::write(
        db, cancel, withTable(kInsert, kRfLevelManualData), runId, ManualResults::kPairs,
        [&](int i, std::vector<SqlValue>& v) {
            int a = 0, b = 0;
            // Converts natural pair index i (0..27) to its two wire numbers; if that fails, the
            // callback returns false for this pair.
            if (!PairLabels::naturalPairToWires(i, 0, a, b)) return false;
            v.insert(v.end(), {a, b, std::int32_t{live[i].present}, std::int32_t{live[i].level}});
            return true;
        });
}

bool RfLevelManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::read(db, cancel, withTable(kSelect, kRfLevelManualData), runId, [&](sqlite3_stmt* s) {
        int pair = 0;
        // The value is read as unsigned 32-bit, so a negative stored value fails the > 128 test;
        // for example, -1 becomes 4294967295.
        const auto value = static_cast<std::uint32_t>(DataRows::integer(s, 3));
        // A row whose wires name no pair, or whose level exceeds 128, changes nothing but still
        // returns true, as a stored row does.
        if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                            static_cast<int>(DataRows::integer(s, 1)), pair) ||
            value > 128)
            return true;
        // Only bit 0 of FLAGS counts: 3 gives present 1, and 2 gives 0.
        const auto present = static_cast<std::uint8_t>(DataRows::integer(s, 2) & 1);
        // Each row writes one pair into the live results, so a pair without a row keeps what it
        // held.
        store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
            p.rfLevel[pair] = ManualResults::RfLevelCell{present, static_cast<std::uint8_t>(value)};
        });
        return true;
    });
}

} // namespace jobdb
