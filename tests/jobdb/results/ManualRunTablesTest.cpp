// Manual runs through a job file: save, count, list, recall and delete per test, names with quotes,
// the rows the tool sees, and what a cancel or a bad row leaves behind.

#include "JobFile.h"

#include "jobdb/CountManualRunsOp.h"
#include "jobdb/DeleteManualRunOp.h"
#include "jobdb/InsertManualRunOp.h"
#include "jobdb/ListManualRunsOp.h"
#include "jobdb/LoadManualRunOp.h"
#include "jobdb/PairLabels.h"

#include "ResultsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace jobdb;
using jobdb::test::CancelAfter;
using jobdb::test::JobFile;
using MR = ManualResults;

namespace {

// Values every family can carry through its table (levels 0..128, NLJD levels 0..255).
void fill(MR& store) {
    // Gives every pair, shield wire and earth wire distinct values, so a recall that mixes up rows
    // or columns fails the equality check.
    store.write(MR::Live, [](MR::Parts& p) {
        for (int i = 0; i < 28; ++i) {
            p.audio.pairs[i] = {1, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
            // Five DMM measurements per pair, with values 1000 + 10·i + m unique across the 28
            // pairs.
            for (int m = 0; m < 5; ++m)
                p.dmm.pairs[i][m] = {static_cast<std::uint8_t>('A' + m), static_cast<std::uint8_t>(m),
                                     static_cast<std::uint16_t>(1000 + 10 * i + m)};
            p.nljd[i] = {{1, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 50)},
                         {1, static_cast<std::uint16_t>(2 * i), static_cast<std::uint16_t>(2 * i + 1)}};
            // 100 + i stays within the 0..128 a level column holds, reaching 127 for pair 27.
            p.rfLevel[i] = {1, static_cast<std::uint8_t>(100 + i)};
        }
        for (int w = 0; w < 8; ++w) {
            p.audio.shield[w] = {1, static_cast<std::uint8_t>(60 + w), static_cast<std::uint8_t>(60 + w)};
            p.audio.earth[w] = {1, static_cast<std::uint8_t>(70 + w), static_cast<std::uint8_t>(70 + w)};
            for (int m = 0; m < 4; ++m) {
                p.dmm.shield[w][m] = {'S', static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(500 + w)};
                p.dmm.earth[w][m] = {'E', static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(600 + w)};
            }
            p.dmm.wires[w] = {MR::DmmGroup{'I', 1, static_cast<std::uint16_t>(w)},
                              MR::DmmGroup{'J', 2, static_cast<std::uint16_t>(w + 9)}};
        }
        // Only pairs 0, 5 and 27 carry FDR and spectrum records, so those tables get 3 rows per
        // run; pair 5 alone has a second trace.
        for (int i : {0, 5, 27}) {
            p.fdr[i].status = 1;
            p.fdr[i].twoTraces = i == 5 ? 1 : 0;
            for (int k = 0; k < 512; ++k) {
                p.fdr[i].shortTrace[k] = k * 0.5 + i;
                // Pair 5's long trace runs 0, -0.25, -0.5 and so on, which the bad-blob test reads
                // back at index 2.
                p.fdr[i].longTrace[k] = i == 5 ? -k * 0.25 : 0.0;
            }
            p.rfSpectrum[i].status = 1;
            // k + i wraps at 256, giving every spectrum byte a known value.
            for (std::size_t k = 0; k < p.rfSpectrum[i].spectrum.size(); ++k)
                p.rfSpectrum[i].spectrum[k] = static_cast<std::uint8_t>(k + i);
        }
    });
}

// One family's save -> recall into an emptied store -> compare.
struct Family {
    // The run table for the family; its row count must drop to 1 after a delete.
    const char* header;
    std::vector<std::pair<const char*, int>> dataRows; // table, rows a run writes
    MR::Test test;
};

// Saves two runs under one name, checks the count, the list and each data table's rows for the
// first run, recalls that run into an empty store and compares it with same, then deletes the
// second run and checks that only the first remains. The same file serves every family, each in
// its own tables.
void roundTrip(const JobFile& file, const Family& f,
               const std::function<bool(const MR::Parts&, const MR::Parts&)>& same) {
    SCOPED_TRACE(f.header);
    auto store = std::make_unique<MR>();
    fill(*store);
    // Both quote kinds in the name check that it is stored and listed verbatim.
    const std::string name = "Bob's \"pair\" run";
    ASSERT_EQ(InsertManualRunOp(f.test, name, *store).runSync(file.db(), 1), 1);
    ASSERT_EQ(InsertManualRunOp(f.test, name, *store).runSync(file.db(), 1), 1); // same name: a second run
    int count = 0;
    ASSERT_EQ(CountManualRunsOp(f.test, count, *store).runSync(file.db(), 0), 1);
    EXPECT_EQ(count, 2);
    RunHeaderArray runs;
    ASSERT_EQ(ListManualRunsOp(f.test, runs, *store).runSync(file.db(), 0), 1);
    ASSERT_EQ(runs.size(), 2u);
    // Both runs share the name, so this holds whichever comes first.
    EXPECT_EQ(runs[0].name, name);
    // The saved date is not fixed, so only a lower bound is checked.
    EXPECT_GE(runs[0].date.wYear, 2020);
    for (auto [table, rows] : f.dataRows)
        EXPECT_EQ(file.count(table, "RIID=" + std::to_string(runs[0].rowId)), rows) << table;

    auto recalled = std::make_unique<MR>();
    jobdb::test::Watch display(*recalled);
    ASSERT_EQ(LoadManualRunOp(f.test, runs[0].rowId, *recalled).runSync(file.db(), 0), 1);
    store->read(MR::Live, [&](const MR::Parts& a) {
        recalled->read(MR::Live, [&](const MR::Parts& b) { EXPECT_TRUE(same(a, b)); });
    });
    if (f.test == MR::Test::Dmm) {
        // 52 = 28 pair + 8 shield + 8 earth + 8 current rows, one display update per row read.
        EXPECT_EQ(display.count(), 28 + 8 + 8 + 8); // the display after every row
    }

    // Deleting one run leaves the other.
    ASSERT_EQ(DeleteManualRunOp(f.test, runs[1].rowId, *store).runSync(file.db(), 1), 1);
    for (auto [table, rows] : f.dataRows) {
        EXPECT_EQ(file.count(table, "RIID=" + std::to_string(runs[1].rowId)), 0) << table;
        // With one run left, each table's total equals one run's rows.
        EXPECT_EQ(file.count(table), rows) << table;
    }
    EXPECT_EQ(file.count(f.header), 1);
}

} // namespace

class ManualRuns : public testing::Test {
protected:
    // With the lead hardware on, shield and earth rows are saved, which the family row counts rely
    // on; TearDown turns it off so later tests start without it.
    void SetUp() override { PairLabels::setPlusHW(true); }
    void TearDown() override { PairLabels::setPlusHW(false); }
    // Each test gets its own job file, removed afterwards.
    JobFile file;
};

TEST_F(ManualRuns, EveryFamilyRoundTripsWithItsKnownLosses) {
    roundTrip(
        file,
        {"T_AUDIO_MANUAL",
         {{"T_AUDIO_MANUAL_DATA", 28}, {"T_AUDIO_MANUAL_SHIELD_DATA", 8}, {"T_AUDIO_MANUAL_EG_DATA", 8}},
         MR::Test::Audio},
        // The level is not stored: it comes back as the peak (which fill() made equal).
        [](const MR::Parts& a, const MR::Parts& b) { return a.audio == b.audio; });
    roundTrip(file,
              {"T_DMM_MANUAL",
               {{"T_DMM_MANUAL_VCR_DATA", 28},
                {"T_DMM_MANUAL_SHIELD_DATA", 8},
                {"T_DMM_MANUAL_EG_DATA", 8},
                {"T_DMM_MANUAL_I_DATA", 8}},
               MR::Test::Dmm},
              [](const MR::Parts& a, const MR::Parts& b) { return a.dmm == b.dmm; });
    roundTrip(file, {"T_FDR_MANUAL", {{"T_FDR_MANUAL_DATA", 3}}, MR::Test::Fdr},
              [](const MR::Parts& a, const MR::Parts& b) { return a.fdr == b.fdr; });
    roundTrip(file, {"T_NLJD_MANUAL", {{"T_NLJD_MANUAL_DATA", 28}}, MR::Test::Nljd},
              [](const MR::Parts& a, const MR::Parts& b) { return a.nljd == b.nljd; });
    roundTrip(file, {"T_RF_LEVEL_MANUAL", {{"T_RF_LEVEL_MANUAL_DATA", 28}}, MR::Test::RfLevel},
              [](const MR::Parts& a, const MR::Parts& b) { return a.rfLevel == b.rfLevel; });
    roundTrip(file, {"T_RF_SPECTRUM_MANUAL", {{"T_RF_SPECTRUM_MANUAL_DATA", 3}}, MR::Test::RfSpectrum},
              [](const MR::Parts& a, const MR::Parts& b) { return a.rfSpectrum == b.rfSpectrum; });

    // 512 eight-byte entries make 4096 bytes per trace; the middle row, pair 5, holds both traces,
    // 8192 bytes.
    EXPECT_EQ(
        file.cli("SELECT group_concat(length(FFTED_DATA)) FROM (SELECT FFTED_DATA FROM T_FDR_MANUAL_DATA "
                 "ORDER BY PRI, SEC);"),
        "4096,8192,4096");
    // After the delete, one run remains with its 3 spectrum rows of 8498 bytes each.
    EXPECT_EQ(file.count("T_RF_SPECTRUM_MANUAL_DATA", "length(SPECTRUM)=8498"), 3);
    // 64 equals the 0x40 status a fresh store gives DMM cells, so this column kept its marker in
    // all 8 shield rows.
    EXPECT_EQ(file.count("T_DMM_MANUAL_SHIELD_DATA", "SEC=12 AND FLAGS_AFOM=64"), 8);
    EXPECT_EQ(file.count("T_AUDIO_MANUAL_EG_DATA", "SEC=11"), 8);
    EXPECT_EQ(file.cli("SELECT NAME FROM T_DMM_MANUAL;"), "Bob's \"pair\" run");
}

TEST_F(ManualRuns, WithoutTheLeadHardwareNoShieldOrEarthRowsAreWritten) {
    PairLabels::setPlusHW(false);
    auto store = std::make_unique<MR>();
    fill(*store);
    ASSERT_EQ(InsertManualRunOp(MR::Test::Audio, "a", *store).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_AUDIO_MANUAL_DATA"), 28);
    EXPECT_EQ(file.count("T_AUDIO_MANUAL_SHIELD_DATA"), 0);
    // And such a run recalls (its pair rows) instead of failing.
    RunHeaderArray runs;
    ASSERT_EQ(ListManualRunsOp(MR::Test::Audio, runs, *store).runSync(file.db(), 0), 1);
    // A stray earth row the run never wrote; the recall must still succeed on the pair rows.
    ASSERT_TRUE(file.exec("INSERT INTO T_AUDIO_MANUAL_EG_DATA VALUES (" + std::to_string(runs[0].rowId) +
                          ", 0, 0, 1, 5);"));
    auto recalled = std::make_unique<MR>();
    EXPECT_EQ(LoadManualRunOp(MR::Test::Audio, runs[0].rowId, *recalled).runSync(file.db(), 0), 1);
    recalled->read(MR::Live, [](const MR::Parts& p) { EXPECT_EQ(p.audio.pairs[27].peak, 27); });
}

TEST_F(ManualRuns, CountFailsUntilTheTablesExistAndListShowsBadDatesUndated) {
    auto store = std::make_unique<MR>();
    int count = -1;
    // Before any table exists, counting fails with 0; listing succeeds with no runs and leaves the
    // tables behind, after which counting succeeds with 0.
    EXPECT_EQ(CountManualRunsOp(MR::Test::Nljd, count, *store).runSync(file.db(), 0), 0);
    RunHeaderArray runs;
    ASSERT_EQ(ListManualRunsOp(MR::Test::Nljd, runs, *store).runSync(file.db(), 0), 1);
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(CountManualRunsOp(MR::Test::Nljd, count, *store).runSync(file.db(), 0), 1);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(
        file.exec("INSERT INTO T_NLJD_MANUAL VALUES ('old', '19941231235959999'), ('b', '20240615103045123'),"
                  "('a', '21991231235959999'), ('late', '22000101000000000'), ('a', '20240101000000000');"));
    ASSERT_EQ(ListManualRunsOp(MR::Test::Nljd, runs, *store).runSync(file.db(), 0), 1);
    ASSERT_EQ(runs.size(), 5u);
    // Dated runs sort by name and, among equal names, newest first; undated runs follow, here late
    // then old.
    EXPECT_EQ(runs[0].name, "a");
    EXPECT_EQ(runs[0].date.wYear, 2199); // by name, the newest first among equal names
    EXPECT_EQ(runs[1].date.wYear, 2024);
    EXPECT_EQ(runs[2].name, "b");
    EXPECT_EQ(runs[2].date.wMilliseconds, 123);
    // Saved while the clock stood outside 1995-2199: still listed, without a date.
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].dated, i < 3) << runs[i].name;
    EXPECT_EQ(runs[3].name, "late");
    EXPECT_EQ(runs[4].name, "old");
    // Undated runs still get a real row id.
    EXPECT_GT(runs[4].rowId, 0);
}

TEST_F(ManualRuns, CancelledInsertLeavesNoRows) {
    auto store = std::make_unique<MR>();
    fill(*store);
    // Cancelling at any of these points must roll the whole run back, header and data rows alike.
    for (int questions : {0, 2, 20, 60}) {
        SCOPED_TRACE(questions);
        CancelAfter<InsertManualRunOp> op(questions, MR::Test::Dmm, "x", *store);
        EXPECT_EQ(op.runSync(file.db(), 1), 0);
        EXPECT_EQ(file.count("T_DMM_MANUAL"), 0);
        EXPECT_EQ(file.count("T_DMM_MANUAL_VCR_DATA"), 0);
        EXPECT_EQ(file.count("T_DMM_MANUAL_I_DATA"), 0);
    }
}

TEST_F(ManualRuns, AnFdrBlobOfAnotherLengthFailsTheRecallAndKeepsEarlierRows) {
    auto store = std::make_unique<MR>();
    fill(*store);
    ASSERT_EQ(InsertManualRunOp(MR::Test::Fdr, "f", *store).runSync(file.db(), 1), 1);
    // The run's row id, read by the tool, to recall it by below.
    const std::string riid = file.cli("SELECT ROWID FROM T_FDR_MANUAL;");
    // Pair 7-8 is read last (ROWID order); make it 5,000 bytes. A row with bit 0 clear drops its flags.
    ASSERT_TRUE(file.exec("UPDATE T_FDR_MANUAL_DATA SET FFTED_DATA=zeroblob(5000) WHERE PRI=7 AND SEC=8;"
                          "UPDATE T_FDR_MANUAL_DATA SET FLAGS=0 WHERE PRI=1 AND SEC=2;"));
    auto recalled = std::make_unique<MR>();
    // Values planted before the recall show which fields a failed recall overwrites.
    recalled->write(MR::Live, [](MR::Parts& p) {
        p.fdr[0].status = 1;
        p.fdr[0].twoTraces = 1;
        p.fdr[0].shortTrace[0] = 42.0;
    });
    EXPECT_EQ(LoadManualRunOp(MR::Test::Fdr, std::stoll(riid), *recalled).runSync(file.db(), 0), 0);
    recalled->read(MR::Live, [](const MR::Parts& p) {
        // Pair 0's row with FLAGS=0 zeroes status and twoTraces, though the planted 42.0 in its
        // trace survives.
        EXPECT_EQ(p.fdr[0].status, 0u);
        EXPECT_EQ(p.fdr[0].twoTraces, 0u);
        EXPECT_EQ(p.fdr[0].shortTrace[0], 42.0); // the traces stay
        EXPECT_EQ(p.fdr[5].status, 1u);          // read before the bad row
        // -0.5 is -2 × 0.25 from fill()'s long trace for pair 5.
        EXPECT_EQ(p.fdr[5].longTrace[2], -0.5);
        // Pair 27 was planted with nothing, and its bad row never reached the store.
        EXPECT_EQ(p.fdr[27].status, 0u);
    });
}
