/*
 * Saves and loads classify sequence stages: each pair gets one data row under the stage's RIID
 * carrying block rows 0, 1, 3 and 4 as flag, range and value triples. Row 2 never reaches the
 * table, so a load leaves it as the block already had it.
 */
#include "jobdb/ClassifySequenceTable.h"

#include "jobdb/ClassifyResultBlock.h"
#include "jobdb/DataRows.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC INTEGER NOT NULL, "
    "FLAGS_VDC INTEGER NOT NULL, VALUE_VDC INTEGER NOT NULL, RANGE_VDC INTEGER NOT NULL, "
    "FLAGS_VAC INTEGER NOT NULL, VALUE_VAC INTEGER NOT NULL, RANGE_VAC INTEGER NOT NULL, "
    "FLAGS_R INTEGER NOT NULL, VALUE_R INTEGER NOT NULL, RANGE_R INTEGER NOT NULL, "
    "FLAGS_IFOM INTEGER NOT NULL, VALUE_IFOM INTEGER NOT NULL, RANGE_IFOM INTEGER NOT NULL, "
    "UNIQUE (RIID, PRI, SEC));";
// Insert and select list each triple as FLAGS, RANGE, VALUE, unlike the CREATE order; the columns
// are named, so only these statements and the code binding and reading them must agree.
constexpr const char* kInsert = "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS_VDC, RANGE_VDC, VALUE_VDC, "
                                "FLAGS_VAC, RANGE_VAC, VALUE_VAC, "
                                "FLAGS_R, RANGE_R, VALUE_R, FLAGS_IFOM, RANGE_IFOM, VALUE_IFOM) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";
constexpr const char* kSelect =
    "SELECT PRI, SEC, FLAGS_VDC, RANGE_VDC, VALUE_VDC, FLAGS_VAC, RANGE_VAC, VALUE_VAC, "
    "FLAGS_R, RANGE_R, VALUE_R, FLAGS_IFOM, RANGE_IFOM, VALUE_IFOM FROM %s WHERE RIID=?;";
// The block rows stored as VDC, VAC, R and IFOM.
constexpr int kStoredRows[] = {0, 1, 3, 4};

} // namespace

ClassifySequenceTable::ClassifySequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::Classify, kClassifySequence, kClassifySequenceData, kCreate) {}

bool ClassifySequenceTable::deleteData(sqlite3* db, CancelSource*, std::int64_t stageRowId) {
    // The cancel source is not passed on, so this delete cannot be stopped between statements.
    return DataRows::deleteByRiid(db, nullptr, {kClassifySequenceData}, stageRowId, false);
}

bool ClassifySequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                      ResultBlock& block) {
    auto& classify = static_cast<ClassifyResultBlock&>(block);
    return DataRows::write(
        db, cancel, withTable(kInsert, kClassifySequenceData), stageRowId, 28,
        [&](int i, std::vector<SqlValue>& v) {
            if (!DataRows::pushPairLabel(i, v)) return false;
            for (int row : kStoredRows) {
                std::uint16_t value = 0;
                std::uint8_t second = 0, state = 0;
                classify.getCell(i, row, &value, &second, &state);
                // State, second byte and value bind to FLAGS, RANGE and VALUE in that order,
                // giving 12 values after the pair label.
                v.insert(v.end(), {std::int32_t{state}, std::int32_t{second}, std::int32_t{value}});
            }
            return true;
        });
}

bool ClassifySequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                     ResultBlock& block) {
    auto& classify = static_cast<ClassifyResultBlock&>(block);
    return DataRows::read(
        db, cancel, withTable(kSelect, kClassifySequenceData), stageRowId, [&](sqlite3_stmt* s) {
            int pair = 0;
            if (!DataRows::pairOf(s, pair)) return true;
            for (int k = 0; k < 4; ++k) {
                // Columns 0 and 1 are PRI and SEC, so k=0 gives 2, 3, 4 (FLAGS, RANGE, VALUE of
                // VDC) and k=3 gives 11, 12, 13 for IFOM.
                const int column = 2 + 3 * k;
                // The value is masked to 16 bits and range and state cut to bytes; setCell itself
                // rejects an invalid pair.
                classify.setCell(pair, kStoredRows[k],
                                 static_cast<std::uint16_t>(DataRows::integer(s, column + 2) & 0xFFFF),
                                 static_cast<std::uint8_t>(DataRows::integer(s, column + 1)),
                                 static_cast<std::uint8_t>(DataRows::integer(s, column)), 1);
            }
            rowStored(classify);
            return true;
        });
}

} // namespace jobdb
