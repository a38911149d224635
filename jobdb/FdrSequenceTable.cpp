/*
 * Writes and reads the per-pair rows of a sequence FDR stage. writeRows offers 28 pairs, storing
 * each labelled pair's flag and, unless the flag is kNoRecord, its one or two traces. readRows
 * puts each row back into the stage's FdrResultBlock by the blob's length alone. The constructor
 * hands the stage and data table names and the create statement to SequenceStageTable.
 */
#include "jobdb/FdrSequenceTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/FdrResultBlock.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <memory>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, SEC "
    "INTEGER NOT NULL, FLAGS INTEGER NOT NULL, FFTED_DATA BLOB, UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, FFTED_DATA) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, FFTED_DATA FROM %s WHERE RIID=?;";
constexpr std::size_t kTrace = ResultsLayout::kFdrTraceBytes;

} // namespace

FdrSequenceTable::FdrSequenceTable(SequenceResults& store)
    : SequenceStageTable(store, TestFamily::Fdr, kFdrSequence, kFdrSequenceData, kCreate) {}

bool FdrSequenceTable::writeRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                 ResultBlock& block) {
    auto& fdr = static_cast<FdrResultBlock&>(block);
    // One record buffer on the heap is reused for every pair; get fills it before each row is
    // built.
    auto record = std::make_unique<FdrResultBlock::Record>();
    return DataRows::write(db, cancel, withTable(kInsert, kFdrSequenceData), stageRowId, 28,
                           [&](int i, std::vector<SqlValue>& v) {
                               // pushPairLabel supplies the PRI and SEC values for pair i; when it
                               // fails, the callback returns false for that pair.
                               if (!DataRows::pushPairLabel(i, v)) return false;
                               std::uint8_t flag = ResultsLayout::kNoRecord;
                               fdr.get(i, &flag, record.get());
                               v.emplace_back(std::int32_t{flag});
                               if (flag == ResultsLayout::kNoRecord)
                                   v.emplace_back(SqlNull{});
                               else // bit 1: two traces
                                   v.emplace_back(SqlBlob{record->data(), (flag & 2) ? 2 * kTrace : kTrace});
                               return true;
                           });
}

bool FdrSequenceTable::readRows(sqlite3* db, CancelSource* cancel, std::int64_t stageRowId,
                                ResultBlock& block) {
    auto& fdr = static_cast<FdrResultBlock&>(block);
    return DataRows::read(db, cancel, withTable(kSelect, kFdrSequenceData), stageRowId, [&](sqlite3_stmt* s) {
        int pair = 0;
        // A row whose PRI and SEC name no pair is passed over, and reading continues.
        if (!DataRows::pairOf(s, pair)) return true;
        // The length says what the row holds; FLAGS is not consulted.
        int size = 0;
        const std::uint8_t* data = DataRows::blob(s, 3, size);
        // A blob of 4,096 bytes gives flag 1 and one of 8,192 gives flag 3. NULL or any other
        // length gives kNoRecord. So a row stored with flag 3 but only 4,096 bytes reads back as
        // flag 1.
        if (size == static_cast<int>(kTrace))
            fdr.set(pair, 1, data, nullptr, 1);
        else if (size == static_cast<int>(2 * kTrace))
            fdr.set(pair, 3, data, data + kTrace, 1);
        else
            fdr.set(pair, ResultsLayout::kNoRecord, nullptr, nullptr, 1);
        // rowStored is called for every row that maps to a pair, including those set to kNoRecord.
        rowStored(fdr);
        return true;
    });
}

} // namespace jobdb
