/*
 * The constructor hands SequenceStageTable the header and data table names and the create
 * template. writeRows and readRows then receive a stage's block, cast it to the antenna kind, and
 * move its two levels to or from one data row keyed by the stage row id (RIID).
 */
#include "jobdb/RfAntennaSequenceTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/RfAntennaResultBlock.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

// UNIQUE (RIID) allows one row per stage, so the INSERT OR REPLACE below overwrites that row on a
// new save.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, LOW_VALUE NOT NULL, "
                                "HIGH_VALUE NOT NULL, UNIQUE (RIID));";
constexpr const char* kInsert = "INSERT OR REPLACE INTO %s (RIID, LOW_VALUE, HIGH_VALUE) VALUES (?, ?, ?);";
constexpr const char* kSelect = "SELECT LOW_VALUE, HIGH_VALUE FROM %s WHERE RIID=?;";

} // namespace

RfAntennaSequenceTable::RfAntennaSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::RfAntenna, kRfAntennaSequence, kRfAntennaSequenceData, kCreate) {}

bool RfAntennaSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                       ResultBlock& block) {
    // Precondition: the block is an RfAntennaResultBlock, the family this table was built with.
    auto& rf = static_cast<RfAntennaResultBlock&>(block);
    std::uint16_t low = 0, high = 0;
    rf.get(&low, &high);
    // Count 1: the callback runs once, for the single row.
    return DataRows::write(db, cancel, withTable(kInsert, kRfAntennaSequenceData), stageRowId, 1,
                           [&](int, std::vector<SqlValue>& v) {
                               // int32 holds the whole 0..65535 range, so the no-level mark 65535
                               // is written as 65535.
                               v.insert(v.end(), {std::int32_t{low}, std::int32_t{high}});
                               return true;
                           });
}

bool RfAntennaSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                      ResultBlock& block) {
    auto& rf = static_cast<RfAntennaResultBlock&>(block);
    return DataRows::read(db, cancel, withTable(kSelect, kRfAntennaSequenceData), stageRowId,
                          [&](sqlite3_stmt* s) {
                              // Only the low 16 bits are kept, so a stored 65535 comes back as the
                              // no-level mark; for example, 65536 would become 0.
                              rf.set(static_cast<std::uint16_t>(DataRows::integer(s, 0) & 0xFFFF),
                                     static_cast<std::uint16_t>(DataRows::integer(s, 1) & 0xFFFF), 1);
                              // Called after each row that was applied to the block.
                              rowStored(rf);
                              return true;
                          });
}

} // namespace jobdb
