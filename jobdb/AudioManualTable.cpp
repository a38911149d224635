/*
 * Saves and reloads a run's manual audio results in three SQLite tables: pair cells, shield cells
 * and earth cells. Each row is keyed by run id and the cell's two wires (PRI, SEC). kParts links
 * each table to the pair mode that turns a cell index into wires and back, and to the cell array
 * it fills. saveData and loadData walk the tables in that same order and stop at the first table
 * that fails.
 */
#include "jobdb/AudioManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

#include <span>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;
using Cell = ManualResults::AudioCell;

// UNIQUE (RIID, PRI, SEC) together with INSERT OR REPLACE means saving a run again overwrites each
// cell's row instead of adding a second one.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, "
                                "SEC INTEGER NOT NULL, FLAGS INTEGER NOT NULL, VALUE INTEGER NOT NULL, "
                                "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, VALUE) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, VALUE FROM %s WHERE RIID=?;";

// The three tables in order, with the pair mode that labels their cells.
struct Part {
    const char* table;
    int mode;
    std::span<Cell> (*cells)(ManualResults::AudioPart&);
};
// Saving and loading use the same mode for a table, so a row's wires map back to the cell index it
// was written from.
const Part kParts[] = {
    {kAudioManualData, 0, [](ManualResults::AudioPart& p) { return std::span<Cell>(p.pairs); }},
    {kAudioManualShieldData, 1, [](ManualResults::AudioPart& p) { return std::span<Cell>(p.shield); }},
    {kAudioManualEgData, 2, [](ManualResults::AudioPart& p) { return std::span<Cell>(p.earth); }},
};

} // namespace

const char* AudioManualTable::headerTableName() const {
    return kAudioManual;
}

bool AudioManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, kCreate,
                               {kAudioManualData, kAudioManualShieldData, kAudioManualEgData});
}

bool AudioManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(db, cancel, {kAudioManualData, kAudioManualShieldData, kAudioManualEgData},
                                  runId);
}

bool AudioManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // Takes one copy of the live audio part, so all three tables are written from the same state.
    ManualResults::AudioPart live = store_.read(ManualResults::Live, [](const auto& p) { return p.audio; });
    for (const Part& part : kParts) {
        if (stopRequested(cancel)) return false;
        const std::span<Cell> cells = part.cells(live);
        const bool ok = DataRows::write(
            db, cancel, withTable(kInsert, part.table), runId, static_cast<int>(cells.size()),
            [&](int i, std::vector<SqlValue>& v) {
                int a = 0, b = 0;
                // If this mode gives no wires for the index, the callback returns false to
                // DataRows::write.
                if (!PairLabels::naturalPairToWires(i, part.mode, a, b)) return false;
                // These values fill PRI, SEC, FLAGS and VALUE in kInsert's order after RIID; VALUE
                // holds the cell's peak.
                v.insert(v.end(), {a, b, std::int32_t{cells[i].status}, std::int32_t{cells[i].peak}});
                return true;
            });
        if (!ok) return false;
    }
    return true;
}

bool AudioManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    for (const Part& part : kParts) {
        const bool ok =
            DataRows::read(db, cancel, withTable(kSelect, part.table), runId, [&](sqlite3_stmt* s) {
                int pair = 0;
                // Rows with a VALUE above 128 are skipped, as are rows whose wires name no pair.
                const auto value = static_cast<std::uint32_t>(DataRows::integer(s, 3));
                // A row without a cell of this hardware is skipped, as the other families do.
                if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                                    static_cast<int>(DataRows::integer(s, 1)), pair) ||
                    value > 128)
                    return true;
                // Only bit 0 of FLAGS is kept. For example, a row with FLAGS 3 and VALUE 40 gives
                // the cell {1, 40, 40}: the value fills both fields after the status.
                const auto flags = static_cast<std::uint8_t>(DataRows::integer(s, 2) & 1);
                store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
                    const std::span<Cell> cells = part.cells(p.audio);
                    // A pair index past the end of this part's array is dropped.
                    if (pair < static_cast<int>(cells.size()))
                        cells[pair] =
                            Cell{flags, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value)};
                });
                return true;
            });
        if (!ok) return false;
    }
    return true;
}

} // namespace jobdb
