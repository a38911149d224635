/*
 * Writes one sequence stage's DMM block to four data tables keyed by the stage row id and reads it
 * back. Writing goes through the three pair modes and then the current table, taking each cell
 * through the block's getters and checking for a stop request between tables. Reading puts each
 * row's cells into the block through the setters, then marks the row stored and tells the store's
 * DMM display, if there is one. Both directions cast the block to DmmResultBlock without checking,
 * so only that type may be passed.
 */
#include "jobdb/DmmSequenceTable.h"

#include "jobdb/DBUtility.h"
#include "jobdb/DataRows.h"
#include "jobdb/DmmResultBlock.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/ResultTableSql.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

// The three pair tables and the pair mode that labels their cells.
const char* const kPairTables[] = {kDmmSequenceVcrData, kDmmSequenceShieldData, kDmmSequenceEgData};
// Rows per mode: 28 under mode 0 and 8 under modes 1 and 2; each row takes the block's pair cells
// counting from 0.
const int kPairCells[] = {28, 8, 8};

// The column order per cell is state, range, value, which is the order readRows reads them back
// in.
void pushCell(std::vector<SqlValue>& v, std::uint16_t value, std::uint8_t range, std::uint8_t state) {
    v.insert(v.end(), {std::int32_t{state}, std::int32_t{range}, std::int32_t{value}});
}

} // namespace

DmmSequenceTable::DmmSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::Dmm, kDmmSequence) {}

bool DmmSequenceTable::createDataTable(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, ResultTableSql::kCreateDmmPairData,
                               {kDmmSequenceVcrData, kDmmSequenceShieldData, kDmmSequenceEgData}) &&
           DBUtility::exec(db, withTable(ResultTableSql::kCreateDmmCurrentData, kDmmSequenceIData));
}

bool DmmSequenceTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId) {
    // Removes the rows in all four tables that carry this stage row id.
    return DataRows::deleteByRiid(
        db, cancel, {kDmmSequenceVcrData, kDmmSequenceShieldData, kDmmSequenceEgData, kDmmSequenceIData},
        stageRowId);
}

bool DmmSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                 ResultBlock& block) {
    auto& dmm = static_cast<DmmResultBlock&>(block);
    for (int mode = 0; mode < 3; ++mode) {
        if (stopRequested(cancel)) return false;
        const bool ok =
            DataRows::write(db, cancel, withTable(ResultTableSql::kInsertDmmPairData, kPairTables[mode]),
                            stageRowId, kPairCells[mode], [&](int i, std::vector<SqlValue>& v) {
                                int a = 0, b = 0;
                                // A cell index that has no wire pair under this mode makes the
                                // callback report false.
                                if (!PairLabels::naturalPairToWires(i, mode, a, b)) return false;
                                // The two wire labels lead each row, followed by five cells of
                                // three values each, 17 values in all.
                                v.insert(v.end(), {a, b});
                                for (int row = 0; row < DmmResultBlock::kPairRows; ++row) {
                                    std::uint16_t value = 0;
                                    std::uint8_t range = 0, state = 0;
                                    dmm.getPairCell(i, row, &value, &range, &state);
                                    pushCell(v, value, range, state);
                                }
                                return true;
                            });
        if (!ok) return false;
    }
    if (stopRequested(cancel)) return false;
    // Eight rows, one per wire position; each is labelled with its wire number and followed by the
    // DC and AC current cells.
    return DataRows::write(db, cancel, withTable(ResultTableSql::kInsertDmmCurrentData, kDmmSequenceIData),
                           stageRowId, 8, [&](int i, std::vector<SqlValue>& v) {
                               v.emplace_back(PairLabels::naturalWireAtPosition(i));
                               for (int row = 0; row < DmmResultBlock::kWireRows; ++row) {
                                   std::uint16_t value = 0;
                                   std::uint8_t range = 0, state = 0;
                                   dmm.getWireCell(i, row, &value, &range, &state);
                                   pushCell(v, value, range, state);
                               }
                               return true;
                           });
}

bool DmmSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                ResultBlock& block) {
    auto& dmm = static_cast<DmmResultBlock&>(block);
    // Only a store that has a DMM display is told; a null display is skipped.
    auto tellDisplay = [&] {
        if (Observable* display = store_.dmmDisplay()) display->notify(0);
    };
    auto cell = [](sqlite3_stmt* s, int column, std::uint16_t& value, std::uint8_t& range,
                   std::uint8_t& state) {
        state = static_cast<std::uint8_t>(DataRows::integer(s, column));
        range = static_cast<std::uint8_t>(DataRows::integer(s, column + 1));
        // The value is masked to its low 16 bits before narrowing, so a larger stored integer
        // keeps only those bits.
        value = static_cast<std::uint16_t>(DataRows::integer(s, column + 2) & 0xFFFF);
    };
    for (const char* table : kPairTables) {
        const bool ok = DataRows::read(
            db, cancel, withTable(ResultTableSql::kSelectDmmPairData, table), stageRowId,
            [&](sqlite3_stmt* s) {
                int pair = 0;
                // A wire pair that does not map skips the row and reading goes on, rather than
                // failing the load.
                if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                                    static_cast<int>(DataRows::integer(s, 1)), pair))
                    return true;
                for (int row = 0; row < DmmResultBlock::kPairRows; ++row) {
                    std::uint16_t value;
                    std::uint8_t range, state;
                    // Cell row r starts at column 2 + 3r, after the two wire labels; for example,
                    // row 3 (CAP) starts at column 11.
                    cell(s, 2 + 3 * row, value, range, state);
                    dmm.setPairCell(pair, row, value, range, state, 1);
                }
                // Each row is marked stored and the display is told once per row, not once per
                // table.
                rowStored(dmm);
                tellDisplay();
                return true;
            });
        if (!ok) return false;
    }
    return DataRows::read(
        db, cancel, withTable(ResultTableSql::kSelectDmmCurrentData, kDmmSequenceIData), stageRowId,
        [&](sqlite3_stmt* s) {
            int wire = 0;
            if (!PairLabels::naturalPositionOfWire(static_cast<int>(DataRows::integer(s, 0)), wire))
                return true;
            for (int row = 0; row < DmmResultBlock::kWireRows; ++row) {
                std::uint16_t value;
                std::uint8_t range, state;
                // Current rows hold the wire label in column 0, so row r starts at column 1 + 3r:
                // column 1 for IDC and column 4 for IAC.
                cell(s, 1 + 3 * row, value, range, state);
                dmm.setWireCell(wire, row, value, range, state, 1);
            }
            rowStored(dmm);
            tellDisplay();
            return true;
        });
}

} // namespace jobdb
