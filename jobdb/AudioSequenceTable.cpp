/*
 * Maps one audio sequence stage to its data table: each row keys a pair by PRI and SEC under the
 * stage row's RIID and holds its level and correlation. Writing feeds the block's pairs to
 * DataRows::write; reading sets each recognised pair back and then records it with rowStored.
 */
#include "jobdb/AudioSequenceTable.h"

#include "jobdb/AudioResultBlock.h"
#include "jobdb/DataRows.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

// UNIQUE (RIID, PRI, SEC) lets the INSERT OR REPLACE overwrite a pair's row when a stage is saved
// again instead of adding a second one.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC "
    "INTEGER NOT NULL, LEVEL_VALUE INTEGER NOT NULL, CORREL_VALUE INTEGER NOT NULL, "
    "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, LEVEL_VALUE, CORREL_VALUE) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, LEVEL_VALUE, CORREL_VALUE FROM %s WHERE RIID=?;";

} // namespace

AudioSequenceTable::AudioSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::Audio, kAudioSequence, kAudioSequenceData, kCreate) {}

bool AudioSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                   ResultBlock& block) {
    auto& audio = static_cast<AudioResultBlock&>(block);
    return DataRows::write(db, cancel, withTable(kInsert, kAudioSequenceData), stageRowId, 28,
                           [&](int i, std::vector<SqlValue>& v) {
                               if (!DataRows::pushPairLabel(i, v)) return false;
                               std::uint32_t level = 0;
                               std::int32_t correlation = 0;
                               // The return value is ignored: for an out-of-range pair get writes
                               // 65535 and -1, not the zeros set above.
                               audio.get(i, &level, &correlation);
                               // The level is 32-bit unsigned: it travels as a 64-bit value.
                               v.insert(v.end(), {std::int64_t{level}, correlation});
                               return true;
                           });
}

bool AudioSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                  ResultBlock& block) {
    auto& audio = static_cast<AudioResultBlock&>(block);
    return DataRows::read(db, cancel, withTable(kSelect, kAudioSequenceData), stageRowId,
                          [&](sqlite3_stmt* s) {
                              int pair = 0;
                              // Rows whose PRI and SEC give no pair are skipped, and returning
                              // true keeps the read going.
                              if (!DataRows::pairOf(s, pair)) return true;
                              // The level comes back as a 64-bit integer and is cast to 32-bit
                              // unsigned, undoing the widening done in writeRows.
                              audio.set(pair, static_cast<std::uint32_t>(DataRows::integer(s, 2)),
                                        static_cast<std::int32_t>(DataRows::integer(s, 3)), 1);
                              rowStored(audio);
                              return true;
                          });
}

} // namespace jobdb
