// A job file written by an earlier build (tests/jobdb/fixtures/results.VRN.gz, compressed because its
// many near-empty pages are most of it): a sequence with rows in
// every family's stage tables and one manual run of every family. Today's code must read it back as
// it was written, and must write the same results into the very same schema and rows.
// results.schema and results.rows beside it are the sqlite3 tool's view of the file.

#include "JobFile.h"
#include "SequenceData.h"

#include "jobdb/CreateSequenceOp.h"
#include "jobdb/InsertManualRunOp.h"
#include "jobdb/ListManualRunsOp.h"
#include "jobdb/LoadManualRunOp.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/PairLabels.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceResults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace jobdb;
using jobdb::test::JobFile;
using MR = ManualResults;

namespace {

// SetUp unpacks this gzip file from the directory the build names in VORNE_JOBDB_FIXTURES. A
// missing file fails each test before anything opens.
const std::filesystem::path kFixture = std::filesystem::path(VORNE_JOBDB_FIXTURES) / "results.VRN.gz";
// Both names hold quote characters, so they have to be stored and read back with the quotes as
// written. The run name is given to every inserted manual run and checked against each listed run.
constexpr const char* kSequenceName = "Riser 'B' 4";
constexpr const char* kRunName = "Pole \"7\"";
// Passed only to CreateSequenceOp when the fresh file is written.
constexpr std::int64_t kTargetId = 3;

// The Off-hook stage carries the five common families, Disconnected FDR (two traces on pair 1) and
// classify, Open Circuit NLJD and FDR (one trace on pair 2). The other stages stay empty, so a save of
// the unsaved blocks writes only these.
void fillSequence(SequenceResults& s) {
    StageResults& offHook = s.stageAt(1);
    for (int p = 0; p < 28; ++p) {
        // Cells where p + row is a multiple of 3 are left unset, so the table holds gaps as well
        // as values. For example, pair 0 row 0 and pair 1 row 2 stay empty.
        for (int row = 0; row < 5; ++row)
            if ((p + row) % 3)
                offHook.getDmm()->setPairCell(p, row, static_cast<std::uint16_t>(40000 + 17 * p + row),
                                              static_cast<std::uint8_t>(row), 'A' + row, 0);
        // Every fourth pair gets 65535 and the others get 3000000000 + p, which is above the
        // signed 32-bit range. The third argument runs from -9 to 18, so negative values occur
        // too.
        offHook.getAudio()->set(p, p % 4 ? static_cast<std::uint32_t>(3000000000u + p) : 65535u, p - 9, 0);
        // Pairs 0, 5, 10, 15, 20 and 25 get no RF level.
        if (p % 5) offHook.getRfLevel()->set(p, static_cast<std::uint16_t>(p * 4), 0);
    }
    // All eight wires get a cell. The second argument alternates 0, 1, 0, 1 across them.
    for (int w = 0; w < 8; ++w)
        offHook.getDmm()->setWireCell(w, w % 2, static_cast<std::uint16_t>(700 + w), 3, 'I', 0);
    // Only pair 12 gets an antenna value, and it is 65535.
    offHook.getRfAntenna()->set(12, 65535, 0);
    // The record is heap-allocated and filled with i * 7 truncated to a byte, so values wrap. For
    // example, i = 37 gives 259, stored as 3.
    auto spectrum = std::make_unique<RfSpectrumResultBlock::Record>();
    for (std::size_t i = 0; i < spectrum->size(); ++i)
        (*spectrum)[i] = static_cast<std::uint8_t>(i * 7);
    offHook.getRfSpectrum()->set(4, 2, spectrum->data(), 0);

    // Holds two FDR traces end to end. i / 3 truncated to a byte wraps every 768 bytes.
    std::vector<std::uint8_t> trace(2 * ResultsLayout::kFdrTraceBytes);
    for (std::size_t i = 0; i < trace.size(); ++i)
        trace[i] = static_cast<std::uint8_t>(i / 3);
    // The second trace is read from 1000 bytes into the buffer, so its bytes differ from the first
    // trace's.
    s.getStageDisconnected()->getFdr()->set(1, 3, trace.data(), trace.data() + 1000, 0);
    // A null second pointer gives Open Circuit a single trace.
    s.getStageOpenCircuit()->getFdr()->set(2, 1, trace.data(), nullptr, 0);
    for (int p = 0; p < 28; ++p) {
        // Row 2 is never written. Row 4 is set for every pair, and rows 0, 1 and 3 only for odd
        // pairs.
        for (int row : {0, 1, 3, 4})
            if (p % 2 || row == 4)
                s.getStageDisconnected()->getClassify()->setCell(p, row,
                                                                 static_cast<std::uint16_t>(p * 100 + row),
                                                                 static_cast<std::uint8_t>(row + 1), 'C', 0);
        // Pairs that are multiples of 3 get no NLJD entry. The last value is 65535 for odd pairs
        // and p for even ones.
        if (p % 3)
            s.getStageOpenCircuit()->getNljd()->set(p, static_cast<std::uint8_t>(p + 1),
                                                    static_cast<std::uint16_t>(p * 9),
                                                    p % 2 ? 65535 : static_cast<std::uint16_t>(p), 0);
    }
}

// Values every manual table keeps as they are (the audio level equals its peak, the NLJD peaks are
// not below their values, a single FDR trace leaves the Long trace zero).
void fillManual(MR& store) {
    // write hands the lambda the Live parts to edit in place.
    store.write(MR::Live, [](MR::Parts& p) {
        for (int i = 0; i < 28; ++i) {
            // Pairs that are multiples of 3 keep an empty audio cell. The others get level = peak
            // = i * 4, at most 108.
            if (i % 3)
                p.audio.pairs[i] = {1, static_cast<std::uint8_t>(i * 4), static_cast<std::uint8_t>(i * 4)};
            // DMM cells where i + m is a multiple of 4 stay empty.
            for (int m = 0; m < 5; ++m)
                if ((i + m) % 4)
                    p.dmm.pairs[i][m] = {static_cast<std::uint8_t>('a' + m), static_cast<std::uint8_t>(m + 1),
                                         static_cast<std::uint16_t>(50000 + 13 * i + m)};
            // Odd pairs only. The first entry's peak sits 30 above its value, and the second
            // entry's peak equals its value.
            if (i % 2)
                p.nljd[i] = {{1, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 30)},
                             {0, static_cast<std::uint16_t>(2 * i), static_cast<std::uint16_t>(2 * i)}};
            p.rfLevel[i] = {static_cast<std::uint8_t>(i % 2), static_cast<std::uint8_t>(128 - i)};
        }
        for (int w = 0; w < 8; ++w) {
            p.audio.shield[w] = {1, static_cast<std::uint8_t>(90 + w), static_cast<std::uint8_t>(90 + w)};
            p.audio.earth[w] = {0, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w)};
            for (int m = 0; m < 4; ++m) {
                p.dmm.shield[w][m] = {'s', static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(300 + w)};
                if (w % 2)
                    p.dmm.earth[w][m] = {'e', static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(w)};
            }
            // Each wire fills only its first group. The second stays default-constructed.
            p.dmm.wires[w] = {MR::DmmGroup{'i', 1, static_cast<std::uint16_t>(w * 3)}, MR::DmmGroup{}};
        }
        // Only FDR index 6 has data. Its 512 short-trace samples run 0, -0.125, …, -63.875, and
        // all of these are exact binary fractions, so == comparison holds after a round trip.
        p.fdr[6].status = 1;
        for (int k = 0; k < 512; ++k)
            p.fdr[6].shortTrace[k] = k * -0.125;
        // 255 - k % 251 repeats every 251 samples: k = 0 gives 255, k = 250 gives 5 and k = 251
        // gives 255 again.
        p.rfSpectrum[9].status = 1;
        for (std::size_t k = 0; k < p.rfSpectrum[9].spectrum.size(); ++k)
            p.rfSpectrum[9].spectrum[k] = static_cast<std::uint8_t>(255 - k % 251);
    });
}

// The six tests samePart distinguishes. writeJob inserts one run for each, and
// ReadsBackWhatWasWritten checks each one.
constexpr MR::Test kTests[] = {MR::Test::Audio, MR::Test::Dmm,     MR::Test::Fdr,
                               MR::Test::Nljd,  MR::Test::RfLevel, MR::Test::RfSpectrum};

// The stored runs of one test.
RunHeaderArray listRuns(sqlite3* db, MR::Test test, MR& store);
// Defined at the end of the file. Returns true only when the op's runSync returns 1, as loadRun
// does.
bool insertRun(sqlite3* db, MR::Test test, MR& store);
bool loadRun(sqlite3* db, MR::Test test, std::int64_t runId, MR& store);

// Compares only the member of Parts that the given test stores, so the other members may differ.
bool samePart(MR::Test test, const MR::Parts& a, const MR::Parts& b) {
    switch (test) {
    case MR::Test::Audio:
        return a.audio == b.audio;
    case MR::Test::Dmm:
        return a.dmm == b.dmm;
    case MR::Test::Fdr:
        return a.fdr == b.fdr;
    case MR::Test::Nljd:
        return a.nljd == b.nljd;
    case MR::Test::RfLevel:
        return a.rfLevel == b.rfLevel;
    case MR::Test::RfSpectrum:
        return a.rfSpectrum == b.rfSpectrum;
    }
    // Reached only for a value outside the six enumerators.
    return false;
}

// Every date the save wrote becomes one fixed date, so two files written at different times compare.
void fixDates(sqlite3* db) {
    std::vector<std::string> tables;
    RowFunction names([&](sqlite3_stmt* s) {
        tables.push_back(DBUtility::columnText(s, 0));
        return true;
    });
    // Collects every table name first, so the UPDATEs below run after this query has finished.
    DBUtility::query(db, nullptr, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;", names);
    for (const std::string& t : tables) {
        bool hasDate = false;
        RowFunction column([&](sqlite3_stmt* s) {
            if (DBUtility::columnText(s, 1) == "DATE") hasDate = true;
            return true;
        });
        ASSERT_TRUE(DBUtility::query(db, nullptr, "PRAGMA table_info(" + t + ");", column));
        if (hasDate) {
            // The same 17-digit value is in the fixture, whose runs ReadsBackWhatWasWritten
            // expects to carry the year 2024. A failed ASSERT here returns only from fixDates.
            ASSERT_TRUE(DBUtility::exec(db, "UPDATE " + t + " SET DATE='20240102030405006';"));
        }
    }
}

// The sequence and the manual runs, written as the program writes them.
void writeJob(sqlite3* db) {
    auto live = std::make_unique<SequenceResults>();
    std::int64_t id = 0;
    // CreateSequenceOp fills id, which SaveSequenceOp then uses. An ASSERT failure returns from
    // writeJob, and the calling test checks HasFatalFailure.
    ASSERT_EQ(CreateSequenceOp(kSequenceName, kTargetId, id, *live).runSync(db, 1), 1);
    fillSequence(*live);
    ASSERT_EQ(SaveSequenceOp(id, 1, 0, *live).runSync(db, 1), 1);
    auto manual = std::make_unique<MR>();
    fillManual(*manual);
    // The same manual store feeds all six inserts, giving one run per test.
    for (MR::Test test : kTests)
        ASSERT_TRUE(insertRun(db, test, *manual));
    // Runs last, so every date the save and the inserts wrote is replaced.
    fixDates(db);
}

// Each row as text: its row id and every value with its type; blobs by length and an FNV-1a sum.
std::vector<std::string> rowsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> rows;
    RowFunction collect([&](sqlite3_stmt* s) {
        std::string row;
        // Column 0 is the ROWID from the query below, so row ids are compared as well as values.
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_NULL:
                row += "NULL";
                break;
            case SQLITE_INTEGER:
                // Each value gets a type letter, so an integer 1 and the text '1' give different
                // strings.
                row += "i" + std::to_string(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                // std::to_string prints six decimals, so floats that differ only beyond that
                // compare equal.
                row += "f" + std::to_string(sqlite3_column_double(s, c));
                break;
            case SQLITE_TEXT:
                row += "t'" + DBUtility::columnText(s, c) + "'";
                break;
            default: {
                const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, c));
                const int size = sqlite3_column_bytes(s, c);
                // The 64-bit FNV offset basis and prime. An empty blob gives
                // "x0:14695981039346656037".
                std::uint64_t sum = 14695981039346656037ull;
                for (int i = 0; i < size; ++i)
                    sum = (sum ^ bytes[i]) * 1099511628211ull;
                row += "x" + std::to_string(size) + ":" + std::to_string(sum);
            }
            }
            row += '|';
        }
        rows.push_back(std::move(row));
        return true;
    });
    // ORDER BY ROWID makes the order the same in both files. On a failed query the rows collected
    // so far are returned, and the caller's size check compares those.
    EXPECT_TRUE(DBUtility::query(db, nullptr, "SELECT ROWID, * FROM " + table + " ORDER BY ROWID;", collect));
    return rows;
}

struct SchemaEntry {
    std::string type, name, table, sql;
    // The defaulted == compares all four fields. The operator<< below lets gtest print entries
    // that differ.
    bool operator==(const SchemaEntry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const SchemaEntry& e) {
    return o << e.type << " " << e.name << " on " << e.table << ": " << e.sql;
}

std::vector<SchemaEntry> schemaOf(sqlite3* db) {
    std::vector<SchemaEntry> out;
    RowFunction collect([&](sqlite3_stmt* s) {
        out.push_back({DBUtility::columnText(s, 0), DBUtility::columnText(s, 1), DBUtility::columnText(s, 2),
                       DBUtility::columnText(s, 3)});
        return true;
    });
    // sqlite_master lists tables, indexes, triggers and views. Ordering by name makes the list
    // independent of creation order.
    EXPECT_TRUE(DBUtility::query(
        db, nullptr, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name;", collect));
    return out;
}

class StoredJob : public testing::Test {
protected:
    void SetUp() override {
        // Every test runs with this PairLabels setting on, and TearDown turns it off again.
        PairLabels::setPlusHW(true);
        ASSERT_TRUE(std::filesystem::exists(kFixture)) << kFixture;
        // A copy: opening and reading a job may write to it.
        const std::string unpack = "gzip -dc '" + kFixture.string() + "' > '" + copy.path() + ".fixture'";
        ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
        // Tests read and write only this unpacked copy, never the fixture itself.
        stored = DBUtility::open(copy.path() + ".fixture");
        ASSERT_NE(stored, nullptr);
    }
    void TearDown() override {
        if (stored) DBUtility::close(stored);
        std::error_code ec;
        // The error_code overload keeps a missing copy from throwing during teardown.
        std::filesystem::remove(copy.path() + ".fixture", ec);
        PairLabels::setPlusHW(false);
    }

    JobFile copy;
    sqlite3* stored = nullptr;
};

} // namespace

TEST_F(StoredJob, ReadsBackWhatWasWritten) {
    // The expected data comes from fillSequence alone, with no database involved.
    auto expected = std::make_unique<SequenceResults>();
    fillSequence(*expected);
    auto loaded = std::make_unique<SequenceResults>();
    // Loads sequence id 1 from the stored file.
    ASSERT_EQ(LoadSequenceOp(1, *loaded).runSync(stored, 0), 1);
    jobdb::test::expectSameData(*expected, *loaded);
    // A freshly loaded sequence reports no unsaved blocks.
    EXPECT_EQ(loaded->isUnsaved(), 0);

    auto written = std::make_unique<MR>();
    fillManual(*written);
    for (MR::Test test : kTests) {
        // Each failure message carries the test's enum number.
        SCOPED_TRACE(static_cast<int>(test));
        auto recalled = std::make_unique<MR>();
        const RunHeaderArray runs = listRuns(stored, test, *recalled);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].name, kRunName);
        // The year matches the 2024 date that fixDates writes.
        EXPECT_EQ(runs[0].date.wYear, 2024);
        ASSERT_TRUE(loadRun(stored, test, runs[0].rowId, *recalled));
        // Nesting the reads gives both Live parts at once, so they can be compared with samePart.
        written->read(MR::Live, [&](const MR::Parts& a) {
            recalled->read(MR::Live, [&](const MR::Parts& b) { EXPECT_TRUE(samePart(test, a, b)); });
        });
    }
}

TEST_F(StoredJob, TheSameResultsMakeTheSameSchemaAndRows) {
    JobFile fresh;
    writeJob(fresh.db());
    // ASSERT failures inside writeJob and its helpers return only from those functions, so the
    // test stops here.
    if (HasFatalFailure()) return;
    const std::vector<SchemaEntry> schema = schemaOf(stored);
    ASSERT_FALSE(schema.empty());
    // The whole schema has to match: every table, index and SQL text, in name order.
    EXPECT_EQ(schemaOf(fresh.db()), schema);
    for (const SchemaEntry& e : schema) {
        // Only tables have rows to compare.
        if (e.type != "table") continue;
        SCOPED_TRACE(e.name);
        const std::vector<std::string> want = rowsOf(stored, e.name);
        const std::vector<std::string> got = rowsOf(fresh.db(), e.name);
        // The row count is checked first, so the loop below never indexes past got. The loop then
        // stops at the first differing row.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "row " << i;
    }
}

namespace {

RunHeaderArray listRuns(sqlite3* db, MR::Test test, MR& store) {
    RunHeaderArray runs;
    // The runSync result is ignored. A failed list returns empty, and the caller's size check
    // catches that.
    ListManualRunsOp(test, runs, store).runSync(db, 0);
    return runs;
}

bool insertRun(sqlite3* db, MR::Test test, MR& store) {
    return InsertManualRunOp(test, kRunName, store).runSync(db, 1) == 1;
}

bool loadRun(sqlite3* db, MR::Test test, std::int64_t runId, MR& store) {
    return LoadManualRunOp(test, runId, store).runSync(db, 0) == 1;
}

} // namespace
