/*
 * Stores and loads an RF level stage as 28 data rows, one per pair. Each row is keyed by the stage
 * row id and the pair's PRI and SEC labels, and holds the level. The base gets the header and data
 * names and the create template, and calls writeRows and readRows with the stage's block.
 */
#include "jobdb/RfLevelSequenceTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/RfLevelResultBlock.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC "
    "INTEGER NOT NULL, VALUE INTEGER NOT NULL, UNIQUE (RIID, PRI, SEC));";
// With UNIQUE (RIID, PRI, SEC), a resave overwrites each pair's row.
constexpr const char* kInsert = "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, VALUE) VALUES (?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, VALUE FROM %s WHERE RIID=?;";

} // namespace

RfLevelSequenceTable::RfLevelSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::RfLevel, kRfLevelSequence, kRfLevelSequenceData, kCreate) {}

bool RfLevelSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                     ResultBlock& block) {
    auto& rf = static_cast<RfLevelResultBlock&>(block);
    // 28 equals ResultsLayout::kPairCount, one row per pair index 0..27.
    return DataRows::write(db, cancel, withTable(kInsert, kRfLevelSequenceData), stageRowId, 28,
                           [&](int i, std::vector<SqlValue>& v) {
                               // Appends the PRI and SEC values for pair i; if that fails, the
                               // callback returns false for this pair.
                               if (!DataRows::pushPairLabel(i, v)) return false;
                               std::uint16_t level = 0;
                               // An unset pair reads as 65535 and is written as such, and readRows
                               // accepts 65535, so a load restores it as no value.
                               rf.get(i, &level);
                               v.emplace_back(std::int32_t{level});
                               return true;
                           });
}

bool RfLevelSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                    ResultBlock& block) {
    auto& rf = static_cast<RfLevelResultBlock&>(block);
    return DataRows::read(
        db, cancel, withTable(kSelect, kRfLevelSequenceData), stageRowId, [&](sqlite3_stmt* s) {
            int pair = 0;
            const std::int64_t value = DataRows::integer(s, 2);
            // Levels run 0..128; 65535 is no value; anything else is no level of ours.
            if (!DataRows::pairOf(s, pair) || !(value == 65535 || (value >= 0 && value <= 128))) return true;
            // Examples: VALUE 100 is set; VALUE 200 or -1 is skipped above; 65535 sets the pair to
            // no value, which can make the block empty.
            rf.set(pair, static_cast<std::uint16_t>(value), 1);
            // Called after each row that was applied to the block.
            rowStored(rf);
            return true;
        });
}

} // namespace jobdb
