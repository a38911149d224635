/*
 * Reads and writes the per-pair RF spectrum rows of one sequence stage through the shared DataRows
 * helpers. The constructor hands the family, both table names and the create statement to
 * SequenceStageTable. writeRows and readRows are its overrides: each is called with a stage row id
 * and the stage's result block, which it casts to RfSpectrumResultBlock. A data row holds the pair
 * label, the flag and the spectrum blob, and the blob is NULL when the flag is the no-record mark.
 */
#include "jobdb/RfSpectrumSequenceTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/RfSpectrumResultBlock.h"
#include "jobdb/TableSupport.h"

#include <memory>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

// The UNIQUE over (RIID, PRI, SEC) lets kInsert's INSERT OR REPLACE overwrite a pair's row of the
// same stage instead of adding a second one.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC "
    "INTEGER NOT NULL, FLAGS INTEGER NOT NULL, SPECTRUM BLOB, UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, SPECTRUM) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, SPECTRUM FROM %s WHERE RIID=?;";

} // namespace

RfSpectrumSequenceTable::RfSpectrumSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::RfSpectrum, kRfSpectrumSequence, kRfSpectrumSequenceData,
                         kCreate) {}

bool RfSpectrumSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                        ResultBlock& block) {
    auto& rf = static_cast<RfSpectrumResultBlock&>(block);
    // One record buffer is allocated once and reused for every cell the lambda is called for.
    auto record = std::make_unique<RfSpectrumResultBlock::Record>();
    // Asks DataRows to write 28 cells under the stage row id; for an index that pushPairLabel
    // gives no label, the lambda returns false.
    return DataRows::write(db, cancel, withTable(kInsert, kRfSpectrumSequenceData), stageRowId, 28,
                           [&](int i, std::vector<SqlValue>& v) {
                               if (!DataRows::pushPairLabel(i, v)) return false;
                               // Starts as the no-record mark, so the row stays a no-record row
                               // unless get stores another flag.
                               std::uint8_t flag = ResultsLayout::kNoRecord;
                               rf.get(i, &flag, record.get());
                               v.emplace_back(std::int32_t{flag});
                               if (flag == ResultsLayout::kNoRecord)
                                   v.emplace_back(SqlNull{});
                               else
                                   v.emplace_back(SqlBlob{record->data(), record->size()});
                               return true;
                           });
}

bool RfSpectrumSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                       ResultBlock& block) {
    auto& rf = static_cast<RfSpectrumResultBlock&>(block);
    return DataRows::read(db, cancel, withTable(kSelect, kRfSpectrumSequenceData), stageRowId,
                          [&](sqlite3_stmt* s) {
                              int pair = 0;
                              // A row whose pair cannot be resolved is skipped; returning true
                              // keeps the query going.
                              if (!DataRows::pairOf(s, pair)) return true;
                              int size = 0;
                              const std::uint8_t* data = DataRows::blob(s, 3, size);
                              auto flag = static_cast<std::uint8_t>(DataRows::integer(s, 2));
                              // A blob of any other length counts as no spectrum, and so does a
                              // NULL blob with size 0. For example, a 100-byte blob stored with
                              // flag 3 is read back as flag 255 with nothing copied.
                              if (size != static_cast<int>(ResultsLayout::kSpectrumBytes)) {
                                  flag = ResultsLayout::kNoRecord;
                                  data = nullptr;
                              } else if (flag == ResultsLayout::kNoRecord) {
                                  // With flag 255 even a full-length blob is ignored; a null
                                  // record leaves the block's stored bytes as they are.
                                  data = nullptr;
                              }
                              rf.set(pair, flag, data, 1);
                              rowStored(rf);
                              return true;
                          });
}

} // namespace jobdb
