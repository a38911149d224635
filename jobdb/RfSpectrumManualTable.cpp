/*
 * Saves and loads the data rows of a manual RF spectrum run. Each pair whose status is set gets a
 * row, keyed by run id and the pair's wires, holding the status and the spectrum as a blob.
 * Loading applies each row to the live manual results. A row naming no pair is passed over, but a
 * set status with a wrongly sized blob fails the read.
 */
#include "jobdb/RfSpectrumManualTable.h"

#include "jobdb/DataRows.h"
#include "jobdb/PairLabels.h"
#include "jobdb/ResultTableNames.h"
#include "jobdb/TableSupport.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace jobdb {

namespace {

using namespace ResultTableNames;
using TableSupport::withTable;

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS %s (RIID INTEGER NOT NULL, PRI INTEGER NOT NULL, "
                                "SEC INTEGER NOT NULL, FLAGS INTEGER NOT NULL, SPECTRUM BLOB, "
                                "UNIQUE (RIID, PRI, SEC));";
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO %s (RIID, PRI, SEC, FLAGS, SPECTRUM) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kSelect = "SELECT PRI, SEC, FLAGS, SPECTRUM FROM %s WHERE RIID=?;";

using Records = std::array<ManualResults::RfSpectrumRecord, ManualResults::kPairs>;
// The blob size follows the record's spectrum field, so the load check tracks the record layout.
constexpr int kSpectrumBytes = static_cast<int>(sizeof(ManualResults::RfSpectrumRecord::spectrum));

} // namespace

const char* RfSpectrumManualTable::headerTableName() const {
    return kRfSpectrumManual;
}

bool RfSpectrumManualTable::createDataTables(sqlite3* db, CancelSource* cancel) {
    return DataRows::createAll(db, cancel, kCreate, {kRfSpectrumManualData});
}

bool RfSpectrumManualTable::deleteData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::deleteByRiid(db, cancel, {kRfSpectrumManualData}, runId);
}

bool RfSpectrumManualTable::saveData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    // The 28 records hold 28 × 8,498 = 237,944 spectrum bytes alone, so the copy goes on the heap
    // rather than the stack.
    auto live = std::make_unique<Records>();
    // The copy is taken under the store's read; the SQL below works only on it.
    store_.read(ManualResults::Live, [&](const auto& p) { *live = p.rfSpectrum; });
    return DataRows::write(db, cancel, withTable(kInsert, kRfSpectrumManualData), runId,
                           ManualResults::kPairs, [&](int i, std::vector<SqlValue>& v) {
                               const ManualResults::RfSpectrumRecord& r = (*live)[i];
                               int a = 0, b = 0;
                               // A pair with status 0 holds no spectrum and returns false, as does
                               // a pair whose wires cannot be found.
                               if (!r.status || !PairLabels::naturalPairToWires(i, 0, a, b)) return false;
                               // The blob points into the heap copy, which lives until write
                               // returns.
                               v.insert(v.end(), {a, b, static_cast<std::int32_t>(r.status),
                                                  SqlBlob{r.spectrum.data(), r.spectrum.size()}});
                               return true;
                           });
}

bool RfSpectrumManualTable::loadData(sqlite3* db, CancelSource* cancel, std::int64_t runId) {
    return DataRows::read(db, cancel, withTable(kSelect, kRfSpectrumManualData), runId, [&](sqlite3_stmt* s) {
        int pair = 0;
        if (!PairLabels::wiresToNaturalPair(static_cast<int>(DataRows::integer(s, 0)),
                                            static_cast<int>(DataRows::integer(s, 1)), pair))
            return true;
        // Only bit 0 of FLAGS is kept as the status.
        const auto status = static_cast<std::uint32_t>(DataRows::integer(s, 2) & 1);
        int size = 0;
        const std::uint8_t* data = DataRows::blob(s, 3, size);
        // A set status needs a blob of exactly kSpectrumBytes, or the callback returns false. A
        // clear status ignores the blob, whatever its size.
        if (status && size != kSpectrumBytes) return false;
        // The status is always stored, but the spectrum bytes are copied only when it is set, so a
        // clear row leaves the old bytes in place.
        store_.write(ManualResults::Live, [&](ManualResults::Parts& p) {
            p.rfSpectrum[pair].status = status;
            if (status) std::memcpy(p.rfSpectrum[pair].spectrum.data(), data, kSpectrumBytes);
        });
        return true;
    });
}

} // namespace jobdb
