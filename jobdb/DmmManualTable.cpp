/*
 * Saves and recalls one manual DMM run across four data tables keyed by the run id. Saving copies
 * the live DMM part once through the store's read. It then writes the pair, shield and earth
 * tables, which all use the pair columns, and then the current table, checking for a stop request
 * between tables. Loading reads the same tables back into the live part row by row. Each row is
 * written under the store and followed by a notification, and rows whose wire labels do not map
 * are skipped.
 */
#include "jobdb/DmmManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/ResultTableSql.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;
using Group = ManualResults::DmmGroup;

// These constants index kPairTables and are also the mode passed to the pair labelling, so the
// table order in kPairTables must follow them.
constexpr int kVcr = 0, kShield = 1, kEarth = 2;
const char* const kPairTables[] = {kDmmManualVcrData, kDmmManualShieldData, kDmmManualEgData};

// The column order per group is status, range, value; groupAt reads the groups back in that same
// order.
void pushGroup(std::vector<SqlValue>& v, const Group& g) {
    v.insert(v.end(), {std::int32_t{g.status}, std::int32_t{g.range}, std::int32_t{g.value}});
}

Group groupAt(sqlite3_stmt* s, int column) {
    return Group{static_cast<std::uint8_t>(DataRows::integer(s, column)),
                 static_cast<std::uint8_t>(DataRows::integer(s, column + 1)),
                 static_cast<std::uint16_t>(DataRows::integer(s, column + 2))};
}

} // namespace

const char* DmmManualTable::headerTableName() const {
    return kDmmManual;
}

bool DmmManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, ResultTableSql::kCreateDmmPairData,
                               {kDmmManualVcrData, kDmmManualShieldData, kDmmManualEgData}) &&
           DataRows::createAll(db, cancel, ResultTableSql::kCreateDmmCurrentData, {kDmmManualIData});
}

bool DmmManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(
        db, cancel, {kDmmManualVcrData, kDmmManualShieldData, kDmmManualEgData, kDmmManualIData}, runId);
}

bool DmmManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // The copy is taken once up front, so live changes made while the rows are being written do
    // not mix into this run.
    const ManualResults::DmmPart live = store_.read(ManualResults::Live, [](const auto& p) { return p.dmm; });
    // Pairs under mode 0, the shield cells under mode 1, the earth cells under mode 2.
    for (int table = kVcr; table <= kEarth; ++table) {
        if (stopRequested(cancel)) return false;
        // The VCR table gets one row per pair; the shield and earth tables get one row per wire.
        const int count = table == kVcr ? ManualResults::kPairs : ManualResults::kWires;
        const bool ok =
            DataRows::write(db, cancel, withTable(ResultTableSql::kInsertDmmPairData, kPairTables[table]),
                            runId, count, [&](int i, std::vector<SqlValue>& v) {
                                int a = 0, b = 0;
                                // A cell index that has no wire pair under this mode makes the
                                // callback report false.
                                if (!PairLabels::naturalPairToWires(i, table, a, b)) return false;
                                v.insert(v.end(), {a, b});
                                if (table == kVcr) {
                                    for (const Group& g : live.pairs[i])
                                        pushGroup(v, g);
                                } else {
                                    for (const Group& g : (table == kShield ? live.shield[i] : live.earth[i]))
                                        pushGroup(v, g);
                                    // The extra empty group fills the AFOM columns, so shield and
                                    // earth rows carry as many values as pair rows.
                                    pushGroup(v, Group{}); // AFOM is not measured against a lead
                                }
                                return true;
                            });
        if (!ok) return false;
    }
    if (stopRequested(cancel)) return false;
    return DataRows::write(db, cancel, withTable(ResultTableSql::kInsertDmmCurrentData, kDmmManualIData),
                           runId, ManualResults::kWires, [&](int i, std::vector<SqlValue>& v) {
                               v.emplace_back(PairLabels::naturalWireAtPosition(i));
                               for (const Group& g : live.wires[i])
                                   pushGroup(v, g);
                               return true;
                           });
}

bool DmmManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    for (int table = kVcr; table <= kEarth; ++table) {
        const bool ok = DataRows::read(
            db, cancel, withTable(ResultTableSql::kSelectDmmPairData, kPairTables[table]), runId,
            [&](sqlite3_stmt* s) {
                int cell = 0;
                if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                                    static_cast<int>(DataRows::integer(s, 1)), cell))
                    return true;
                // The shield and earth arrays hold only kWires cells, so a pair label beyond them
                // is ignored.
                if (table != kVcr && cell >= ManualResults::kWires) return true;
                store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
                    if (table == kVcr) {
                        // Five groups per pair, starting at column 2 after the two wire labels;
                        // for example, m = 4 starts at column 14.
                        for (int m = 0; m < 5; ++m)
                            p.dmm.pairs[cell][m] = groupAt(s, 2 + 3 * m);
                    } else {
                        auto& cells = table == kShield ? p.dmm.shield : p.dmm.earth;
                        // Only four groups are taken, so the AFOM columns are never read.
                        for (int m = 0; m < 4; ++m)
                            cells[cell][m] = groupAt(s, 2 + 3 * m);
                    }
                });
                // Observers are told after each stored row, not once per table.
                store_.notify(0);
                return true;
            });
        if (!ok) return false;
    }
    return DataRows::read(
        db, cancel, withTable(ResultTableSql::kSelectDmmCurrentData, kDmmManualIData), runId,
        [&](sqlite3_stmt* s) {
            int wire = 0;
            if (!PairLabels::naturalPositionOfWire(static_cast<int>(DataRows::integer(s, 0)), wire))
                return true;
            store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
                // Column 0 is the wire label, so the two current groups start at columns 1 and 4.
                p.dmm.wires[wire][0] = groupAt(s, 1);
                p.dmm.wires[wire][1] = groupAt(s, 4);
            });
            store_.notify(0);
            return true;
        });
}

} // namespace jobdb
