/*
 * Stores a sequence stage's NLJD block as one row per pair, keyed by the stage row id and the
 * pair's wire labels, with the power byte and both harmonic values. SequenceStageTable receives
 * the family, both table names and the create text, so this class supplies only row writing and
 * reading. Each block passed in is cast to NljdResultBlock without a check.
 */
#include "jobdb/NljdSequenceTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/NljdResultBlock.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC "
    "INTEGER NOT NULL, POWER INTEGER NOT NULL, SECOND INTEGER NOT NULL, THIRD INTEGER "
    "NOT NULL, UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, POWER, SECOND, THIRD) VALUES (?, ?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, POWER, SECOND, THIRD FROM %s WHERE RIID=?;";

} // namespace

NljdSequenceTable::NljdSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::Nljd, kNljdSequence, kNljdSequenceData, kCreate) {}

bool NljdSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                  ResultBlock& block) {
    auto& nljd = static_cast<NljdResultBlock&>(block);
    return DataRows::write(
        db, cancel, withTable(kInsert, kNljdSequenceData), stageRowId, 28,
        [&](int i, std::vector<SqlValue>& v) {
            // An index that pushPairLabel cannot label returns false for that row.
            if (!DataRows::pushPairLabel(i, v)) return false;
            std::uint8_t power = 0;
            std::uint16_t second = 0, third = 0;
            // A harmonic without a value is written as 65535, the entry's no-level mark.
            nljd.get(i, &power, &second, &third);
            v.insert(v.end(), {std::int32_t{power}, std::int32_t{second}, std::int32_t{third}});
            return true;
        });
}

bool NljdSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                 ResultBlock& block) {
    auto& nljd = static_cast<NljdResultBlock&>(block);
    return DataRows::read(db, cancel, withTable(kSelect, kNljdSequenceData), stageRowId,
                          [&](sqlite3_stmt* s) {
                              int pair = 0;
                              // A row whose wire labels name no pair is skipped, and the read
                              // still returns true for it.
                              if (!DataRows::pairOf(s, pair)) return true;
                              // Values are cut to the field widths: a stored 65535 comes back as
                              // 65535, while 65536 would come back as 0. Each row is set with
                              // notify 1 and then reported to the base through rowStored.
                              nljd.set(pair, static_cast<std::uint8_t>(DataRows::integer(s, 2) & 0xFF),
                                       static_cast<std::uint16_t>(DataRows::integer(s, 3) & 0xFFFF),
                                       static_cast<std::uint16_t>(DataRows::integer(s, 4)), 1);
                              rowStored(nljd);
                              return true;
                          });
}

} // namespace jobdb
