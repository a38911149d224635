// Sequences through a job file: every family round trip, re-saves that replace, the save rule,
// cancels that leave file and store alone, clearing, deleting and notes.

#include "JobFile.h"
#include "ResultsTestSupport.h"
#include "SequenceData.h"

#include "jobdb/ClearSequenceDataOp.h"
#include "jobdb/CountSequencesOp.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/DeleteSequenceOp.h"
#include "jobdb/DeleteStageOp.h"
#include "jobdb/DeleteTargetOp.h"
#include "jobdb/DeleteTestStageOp.h"
#include "jobdb/ListSequencesOp.h"
#include "jobdb/LoadSequenceNoteOp.h"
#include "jobdb/LoadSequenceOp.h"
#include "jobdb/PairLabels.h"
#include "jobdb/SaveSequenceNoteOp.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SaveStageOp.h"
#include "jobdb/SaveTestStageOp.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/SequenceResults.h"
#include "jobdb/SequenceTable.h"
#include "jobdb/StageTableFactory.h"
#include "jobdb/TargetSequenceRemover.h"

#include "platform/base/FakeUiLoop.h"
#include "platform/base/Messages.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

using namespace jobdb;
using jobdb::test::CancelAfter;
using jobdb::test::expectSameData;
using jobdb::test::JobFile;

namespace {

// Distinct values in every block of every stage; pairs 0..2 of the record families hold data,
// FDR with one trace on even pairs and two on odd ones.
void fill(SequenceResults& s, int seed) {
    // Every value depends on the seed, stage, pair and row. For example, seed 11, stage 1, pair 2,
    // row 3 gives DMM value 11 + 1000 + 20 + 3 = 1034, so a value read from the wrong cell shows
    // up as a mismatch.
    auto spectrum = std::make_unique<RfSpectrumResultBlock::Record>();
    std::array<std::uint8_t, ResultsLayout::kFdrTraceBytes> t1{}, t2{};
    for (int st = 0; st < 5; ++st) {
        StageResults& stage = s.stageAt(st);
        for (int p = 0; p < 28; ++p) {
            for (int row = 0; row < 5; ++row)
                stage.getDmm()->setPairCell(p, row,
                                            static_cast<std::uint16_t>(seed + 1000 * st + 10 * p + row),
                                            static_cast<std::uint8_t>(row + 1), 'A' + row, 0);
            // Audio levels start at 70000, above 16 bits and never the empty level 65535, so the
            // full 32-bit level is stored and read back.
            stage.getAudio()->set(p, static_cast<std::uint32_t>(70000 + seed + p), -(p + st), 0);
            // The modulo keeps RF levels within 0 to 128. A stored 200 is skipped on load, as the
            // last fabricated-row test shows.
            stage.getRfLevel()->set(p, static_cast<std::uint16_t>((seed + p + st) % 129), 0);
        }
        for (int w = 0; w < 8; ++w)
            for (int row = 0; row < 2; ++row)
                stage.getDmm()->setWireCell(w, row, static_cast<std::uint16_t>(seed + 50 * w + row + st), 2,
                                            'I', 0);
        stage.getRfAntenna()->set(static_cast<std::uint16_t>(seed + st),
                                  static_cast<std::uint16_t>(seed + 2 * st), 0);
        // Only pairs 0 to 2 get a spectrum, with flags 1 to 3. Across 5 stages that gives the 15
        // full-length spectrum rows, and the other 125 of the 140 rows stay at flag 255.
        for (int p = 0; p < 3; ++p) {
            for (std::size_t i = 0; i < spectrum->size(); ++i)
                (*spectrum)[i] = static_cast<std::uint8_t>(i + p + st + seed);
            stage.getRfSpectrum()->set(p, static_cast<std::uint8_t>(p + 1), spectrum->data(), 0);
        }
        // On the three FDR stages, pairs 0 and 2 get one trace with flag 1 and pair 1 gets two
        // with flag 3. That gives 6 one-trace rows and 3 two-trace rows out of 84.
        if (auto* fdr = static_cast<FdrResultBlock*>(stage.block(TestFamily::Fdr))) {
            for (int p = 0; p < 3; ++p) {
                t1.fill(static_cast<std::uint8_t>(seed + p + st));
                t2.fill(static_cast<std::uint8_t>(seed + p + st + 100));
                if (p % 2)
                    fdr->set(p, 3, t1.data(), t2.data(), 0);
                else
                    fdr->set(p, 1, t1.data(), nullptr, 0);
            }
        }
    }
    for (int p = 0; p < 28; ++p) {
        for (int row = 0; row < 5; ++row)
            if (row != 2) // row 2 is not stored
                s.getStageDisconnected()->getClassify()->setCell(
                    p, row, static_cast<std::uint16_t>(seed + p * 7 + row), 3, 'C', 0);
        // The NLJD power is the pair number, and the two values derive from the seed, so all 28
        // NLJD rows differ.
        s.getStageOpenCircuit()->getNljd()->set(p, static_cast<std::uint8_t>(p),
                                                static_cast<std::uint16_t>(seed + p),
                                                static_cast<std::uint16_t>(seed + 2 * p), 0);
    }
}

// The defaulted == compares the whole table-to-count map, so one comparison checks that no table
// gained or lost rows.
struct Counts {
    std::map<std::string, int> rows;
    bool operator==(const Counts&) const = default;
};

// These are the eleven data tables, one row per stored cell or pair.
const char* const kDataTables[] = {
    "T_DMM_SEQUENCE_VCR_DATA",  "T_DMM_SEQUENCE_SHIELD_DATA", "T_DMM_SEQUENCE_EG_DATA",
    "T_DMM_SEQUENCE_I_DATA",    "T_AUDIO_SEQUENCE_DATA",      "T_RF_SPECTRUM_SEQUENCE_DATA",
    "T_RF_LEVEL_SEQUENCE_DATA", "T_RF_ANTENNA_SEQUENCE_DATA", "T_FDR_SEQUENCE_DATA",
    "T_CLASSIFY_SEQUENCE_DATA", "T_NLJD_SEQUENCE_DATA"};
// These are the eight stage tables, one row per family per stage that is saved.
const char* const kStageTables[] = {"T_DMM_SEQUENCE",      "T_AUDIO_SEQUENCE",      "T_RF_SPECTRUM_SEQUENCE",
                                    "T_RF_LEVEL_SEQUENCE", "T_RF_ANTENNA_SEQUENCE", "T_FDR_SEQUENCE",
                                    "T_CLASSIFY_SEQUENCE", "T_NLJD_SEQUENCE"};

Counts countAll(const JobFile& f) {
    Counts c;
    for (const char* t : kDataTables)
        c.rows[t] = f.count(t);
    for (const char* t : kStageTables)
        c.rows[t] = f.count(t);
    return c;
}

// Each test gets a new job file, plus-HW pair labels (reset in TearDown), and a created sequence
// on target 5 whose row id lands in id. Every operation below names that id.
class SequenceFile : public testing::Test {
protected:
    void SetUp() override {
        PairLabels::setPlusHW(true);
        live = std::make_unique<SequenceResults>();
        CreateSequenceOp create("North 'riser' 2", 5, id, *live);
        ASSERT_EQ(create.runSync(file.db(), 1), 1);
        ASSERT_NE(id, 0);
    }
    void TearDown() override { PairLabels::setPlusHW(false); }

    JobFile file;
    std::unique_ptr<SequenceResults> live;
    std::int64_t id = 0;
};

} // namespace

TEST_F(SequenceFile, EveryFamilyMakesTheRoundTripAndTheToolSeesTheRows) {
    fill(*live, 11);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    EXPECT_EQ(live->isUnsaved(), 0);

    // 40 stage rows (every family in every stage, as the device writes them) and 825 data rows.
    for (const char* t : kStageTables)
        EXPECT_EQ(file.count(t), 5) << t;
    EXPECT_EQ(file.count("T_DMM_SEQUENCE_VCR_DATA"), 140);
    EXPECT_EQ(file.count("T_DMM_SEQUENCE_SHIELD_DATA"), 40);
    EXPECT_EQ(file.count("T_DMM_SEQUENCE_SHIELD_DATA", "SEC=12"), 40);
    EXPECT_EQ(file.count("T_DMM_SEQUENCE_EG_DATA", "SEC=11"), 40);
    EXPECT_EQ(file.count("T_DMM_SEQUENCE_I_DATA"), 40);
    EXPECT_EQ(file.count("T_AUDIO_SEQUENCE_DATA"), 140);
    EXPECT_EQ(file.count("T_RF_LEVEL_SEQUENCE_DATA"), 140);
    EXPECT_EQ(file.count("T_RF_ANTENNA_SEQUENCE_DATA"), 5);
    EXPECT_EQ(file.count("T_RF_SPECTRUM_SEQUENCE_DATA"), 140);
    EXPECT_EQ(file.count("T_RF_SPECTRUM_SEQUENCE_DATA", "length(SPECTRUM)=8498"), 15);
    EXPECT_EQ(file.count("T_RF_SPECTRUM_SEQUENCE_DATA", "SPECTRUM IS NULL AND FLAGS=255"), 125);
    // FDR has 3 stages by 28 pairs, or 84 rows. Only the 9 pairs that fill wrote hold a trace, and
    // the other 75 store NULL.
    EXPECT_EQ(file.count("T_FDR_SEQUENCE_DATA"), 84);
    EXPECT_EQ(file.count("T_FDR_SEQUENCE_DATA", "length(FFTED_DATA)=4096 AND FLAGS=1"), 6);
    EXPECT_EQ(file.count("T_FDR_SEQUENCE_DATA", "length(FFTED_DATA)=8192 AND FLAGS=3"), 3);
    EXPECT_EQ(file.count("T_FDR_SEQUENCE_DATA", "FFTED_DATA IS NULL"), 75);
    EXPECT_EQ(file.count("T_CLASSIFY_SEQUENCE_DATA"), 28);
    EXPECT_EQ(file.count("T_NLJD_SEQUENCE_DATA"), 28);
    EXPECT_EQ(
        file.cli("SELECT PRI || '-' || SEC FROM T_AUDIO_SEQUENCE_DATA ORDER BY PRI DESC, SEC DESC LIMIT 1;"),
        "7-8");

    auto loaded = std::make_unique<SequenceResults>();
    // The load goes into a separate store, so the comparison with live covers every block the save
    // wrote. The loaded store must also come back saved and non-empty.
    ASSERT_EQ(LoadSequenceOp(id, *loaded).runSync(file.db(), 0), 1);
    expectSameData(*live, *loaded);
    EXPECT_EQ(loaded->isUnsaved(), 0);
    EXPECT_EQ(loaded->isEmpty(), 0);
}

TEST_F(SequenceFile, ALoadAfterAFullerOneKeepsNothingOfIt) {
    // Loads reuse their staging store: what a reset keeps there (FDR traces, NLJD power) must not pass
    // from one loaded sequence into the next.
    fill(*live, 4);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    auto full = std::make_unique<SequenceResults>();
    // Loading the fully filled sequence first leaves the staging store holding FDR traces and NLJD
    // power before the sparse sequence is loaded.
    ASSERT_EQ(LoadSequenceOp(id, *full).runSync(file.db(), 0), 1);

    auto sparse = std::make_unique<SequenceResults>();
    std::int64_t sparseId = 0;
    ASSERT_EQ(CreateSequenceOp("sparse", 5, sparseId, *sparse).runSync(file.db(), 1), 1);
    sparse->getStageOffHook()->getAudio()->set(3, 40, 2, 0);
    ASSERT_EQ(SaveSequenceOp(sparseId, 0, 0, *sparse).runSync(file.db(), 1), 1);
    auto loaded = std::make_unique<SequenceResults>();
    ASSERT_EQ(LoadSequenceOp(sparseId, *loaded).runSync(file.db(), 0), 1);
    expectSameData(*sparse, *loaded);

    // A fresh store gives the FDR record contents a never-filled block returns. Every FDR pair of
    // the sparse load must equal them byte for byte.
    const SequenceResults fresh;
    for (int st = 0; st < 5; ++st)
        if (auto* fdr = static_cast<const FdrResultBlock*>(loaded->stageAt(st).block(TestFamily::Fdr)))
            for (int p = 0; p < 28; ++p) {
                FdrResultBlock::Record kept{}, blank{};
                std::uint8_t flag = 0;
                fdr->get(p, &flag, &kept);
                static_cast<const FdrResultBlock*>(fresh.stageAt(st).block(TestFamily::Fdr))->get(p, &flag, &blank);
                ASSERT_EQ(kept, blank) << "stage " << st << " pair " << p;
            }
}

TEST_F(SequenceFile, ResavingReplacesRowsInsteadOfAddingThem) {
    fill(*live, 1);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    const Counts once = countAll(file);
    // The stage table's ROWIDs are recorded to show that later saves update these rows in place
    // instead of deleting and inserting them.
    const std::string stageIds = file.cli("SELECT group_concat(ROWID) FROM T_DMM_SEQUENCE;");
    for (int seed : {2, 3}) {
        fill(*live, seed);
        ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
        // A stage-only save of stage 3 on top of the full save must not duplicate that stage's
        // rows either.
        ASSERT_EQ(SaveStageOp(id, 0, 0, *live, 3).runSync(file.db(), 1), 1);
    }
    // After three full saves and two stage saves, every table has the counts from the first save.
    EXPECT_EQ(countAll(file), once);
    EXPECT_EQ(file.cli("SELECT group_concat(ROWID) FROM T_DMM_SEQUENCE;"), stageIds);
    // And what is in the file is the last save.
    auto loaded = std::make_unique<SequenceResults>();
    ASSERT_EQ(LoadSequenceOp(id, *loaded).runSync(file.db(), 0), 1);
    expectSameData(*live, *loaded);
}

TEST_F(SequenceFile, SaveMethodSelectsTheBlocks) {
    // {unsavedOnly, unsavedAndEmpty} x block state -> written?
    enum State { UnsavedData, SavedData, SavedEmpty, UnsavedEmpty };
    struct Row {
        int unsavedOnly, unsavedAndEmpty;
        State state;
        bool written;
    };
    // Each row gives the two save options, the audio block's state and whether its rows must be
    // written. For example, unsavedOnly alone writes an unsaved empty block but skips a saved
    // empty one.
    const Row rows[] = {
        {0, 0, SavedData, true},   {0, 0, SavedEmpty, true}, // "All sequence data"
        {1, 0, UnsavedData, true}, {1, 0, SavedData, false}, // "Unsaved data only"
        {1, 0, SavedEmpty, false}, {1, 0, UnsavedEmpty, true},
        {0, 1, UnsavedData, true}, {0, 1, SavedData, false}, // "Unsaved and empty data"
        {0, 1, SavedEmpty, true},  {0, 1, UnsavedEmpty, true},
        {1, 1, SavedEmpty, true},  {1, 1, SavedData, false},
    };
    // The tables exist before the first round, so every round's clearing must succeed.
    ASSERT_TRUE(StageTableFactory::create(TestFamily::Audio, *live)->createTables(file.db(), nullptr));
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.unsavedOnly << r.unsavedAndEmpty << " state " << r.state);
        auto s = std::make_unique<SequenceResults>();
        AudioResultBlock& audio = *s->getStageOffHook()->getAudio();
        if (r.state == UnsavedData || r.state == SavedData) audio.set(4, 9, 9, 0);
        // Setting the empty level 65535 with -1 leaves the block empty but unsaved.
        if (r.state == UnsavedEmpty) audio.set(4, 65535, -1, 0);
        if (r.state == SavedData || r.state == SavedEmpty) audio.markSaved();
        // Both audio tables are emptied each round, so the counts reflect only this round. A
        // written block gives 28 data rows, one per pair, and one stage row.
        ASSERT_TRUE(file.exec("DELETE FROM T_AUDIO_SEQUENCE; DELETE FROM T_AUDIO_SEQUENCE_DATA;"));
        ASSERT_EQ(SaveTestStageOp(id, r.unsavedOnly, r.unsavedAndEmpty, *s, 1, 19).runSync(file.db(), 1), 1);
        EXPECT_EQ(file.count("T_AUDIO_SEQUENCE_DATA") == 28, r.written);
        EXPECT_EQ(file.count("T_AUDIO_SEQUENCE", "STAGE=1") == 1, r.written);
        // The block reads saved after the operation even in rounds where its rows are not written.
        EXPECT_EQ(audio.isUnsaved(), 0);
    }
}

TEST_F(SequenceFile, StageAndTestOperationsVisitTheirFamilies) {
    fill(*live, 4);
    // A stage save writes 7 stage rows for stage 2 and marks only that stage saved. The
    // open-circuit stage stays unsaved.
    ASSERT_EQ(SaveStageOp(id, 0, 0, *live, 2).runSync(file.db(), 1), 1);
    int stageRows = 0;
    for (const char* t : kStageTables)
        stageRows += file.count(t, "STAGE=2");
    EXPECT_EQ(stageRows, 7); // NLJD is not a family of stage 2
    EXPECT_EQ(live->getStageDisconnected()->isUnsaved(), 0);
    EXPECT_EQ(live->getStageOpenCircuit()->isUnsaved(), 1);
    // A test code that names no family: success, nothing written.
    const Counts before = countAll(file);
    // Test code 5 on stage 0 selects no family. The operation still returns 1, and no table or
    // flag changes.
    EXPECT_EQ(SaveTestStageOp(id, 0, 0, *live, 0, 5).runSync(file.db(), 1), 1);
    EXPECT_EQ(countAll(file), before);
    EXPECT_EQ(live->getStageOnHook()->isUnsaved(), 1);
    // The current test's block only.
    ASSERT_EQ(SaveTestStageOp(id, 0, 0, *live, 3, 12).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_NLJD_SEQUENCE_DATA"), 28);
    EXPECT_EQ(live->getStageOpenCircuit()->getNljd()->isUnsaved(), 0);
    EXPECT_EQ(live->getStageOpenCircuit()->getFdr()->isUnsaved(), 1);
    ASSERT_EQ(DeleteTestStageOp(id, *live, 3, 12).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_NLJD_SEQUENCE_DATA"), 0);
    // Deleting stage 2 removes its FDR data and classify stage rows, which were only ever saved
    // for stage 2. Repeating it on no rows still returns 1.
    ASSERT_EQ(DeleteStageOp(id, *live, 2).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_FDR_SEQUENCE_DATA"), 0);
    EXPECT_EQ(file.count("T_CLASSIFY_SEQUENCE"), 0);
    ASSERT_EQ(DeleteStageOp(id, *live, 2).runSync(file.db(), 1), 1); // no rows: still fine
}

TEST_F(SequenceFile, CancelPartWayThroughASaveLeavesFileAndFlagsAlone) {
    fill(*live, 5);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    const Counts before = countAll(file);
    const std::string sum = file.cli("SELECT sum(LEVEL_VALUE) FROM T_AUDIO_SEQUENCE_DATA;");
    fill(*live, 6);
    // CancelAfter stops when its count goes negative. For example, 0 stops at the first question
    // and 3 at the fourth, so these counts cancel at several depths of the save.
    for (int questions : {0, 3, 200, 900}) {
        SCOPED_TRACE(questions);
        CancelAfter<SaveSequenceOp> op(questions, id, 0, 0, *live);
        EXPECT_EQ(op.runSync(file.db(), 1), 0);
        EXPECT_EQ(countAll(file), before);
        // Refilling with seed 6 changes every audio level. An unchanged sum shows that no row was
        // rewritten, beyond the row counts staying the same.
        EXPECT_EQ(file.cli("SELECT sum(LEVEL_VALUE) FROM T_AUDIO_SEQUENCE_DATA;"), sum);
        // The cancelled save leaves every flag unsaved, down to a single FDR block.
        EXPECT_EQ(live->isUnsaved(), 1);
        EXPECT_EQ(live->getStageEndOfLine()->getFdr()->isUnsaved(), 1);
    }
}

TEST_F(SequenceFile, CancelledLoadLeavesTheLiveStoreAndIdentityUntouched) {
    auto stored = std::make_unique<SequenceResults>();
    fill(*stored, 7);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *stored).runSync(file.db(), 1), 1);
    fill(*live, 8);
    plat::SystemTime when{};
    when.wYear = 2026;
    live->setIdentity("current", 99, when, nullptr, 0);
    auto reference = std::make_unique<SequenceResults>();
    fill(*reference, 8);
    for (int questions : {0, 10, 300}) {
        SCOPED_TRACE(questions);
        // The reference was filled with the same seed 8 as live. After each cancelled load live
        // must still match it, keep its unsaved flag and keep its identity.
        CancelAfter<LoadSequenceOp> op(questions, id, *live);
        EXPECT_EQ(op.runSync(file.db(), 0), 0);
        expectSameData(*reference, *live);
        EXPECT_EQ(live->isUnsaved(), 1);
        EXPECT_EQ(live->getName(), "current");
        EXPECT_EQ(live->getSequenceId(), 99);
    }
    // A load that succeeds hands the data over at once: every observer is told once, not per row.
    jobdb::test::Watch display(DmmDataChanged), sequence(*live), dmm(*live->getStageOnHook()->getDmm());
    // The successful load notifies the display, the sequence and one DMM block exactly once each.
    ASSERT_EQ(LoadSequenceOp(id, *live).runSync(file.db(), 0), 1);
    expectSameData(*stored, *live);
    EXPECT_EQ(live->isUnsaved(), 0);
    EXPECT_EQ(display.count(), 1);
    EXPECT_EQ(sequence.count(), 1);
    EXPECT_EQ(dmm.count(), 1);
}

TEST_F(SequenceFile, ClearingKeepsTheSequenceRowAndSavesNeedOne) {
    fill(*live, 9);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    // Clearing empties every stage and data table but keeps the sequence row, so later saves to
    // this id still succeed.
    ASSERT_EQ(ClearSequenceDataOp(id, *live).runSync(file.db(), 1), 1);
    for (const auto& [table, n] : countAll(file).rows)
        EXPECT_EQ(n, 0) << table;
    EXPECT_EQ(file.count("T_SEQUENCE"), 1);
    live->getStageOnHook()->getAudio()->set(0, 1, 1, 0);
    // With unsavedOnly set, only the one audio block changed since the clear is written, as its 28
    // rows.
    EXPECT_EQ(SaveSequenceOp(id, 1, 0, *live).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_AUDIO_SEQUENCE_DATA"), 28);
    // A deleted sequence, and id 0, are refused: nothing is written, the flags stay.
    ASSERT_EQ(DeleteSequenceOp(id, *live).runSync(file.db(), 1), 1);
    live->getStageOnHook()->getAudio()->set(0, 2, 2, 0);
    // A deleted id and id 0 make all three save operations return 0. No table gains rows, and live
    // stays unsaved.
    for (std::int64_t bad : {id, std::int64_t{0}}) {
        EXPECT_EQ(SaveSequenceOp(bad, 0, 0, *live).runSync(file.db(), 1), 0);
        EXPECT_EQ(SaveStageOp(bad, 0, 0, *live, 0).runSync(file.db(), 1), 0);
        EXPECT_EQ(SaveTestStageOp(bad, 0, 0, *live, 0, 19).runSync(file.db(), 1), 0);
    }
    for (const auto& [table, n] : countAll(file).rows)
        EXPECT_EQ(n, 0) << table;
    EXPECT_EQ(live->isUnsaved(), 1);
}

TEST_F(SequenceFile, DeletingASequenceTakesItsNoteAlong) {
    // The note holds quotes and doubled quotes, so it must survive exactly as written.
    const std::string note = "Don't trust pair '3'; it's ''odd''";
    ASSERT_EQ(SaveSequenceNoteOp(id, note).runSync(file.db(), 1), 1);
    std::string back;
    ASSERT_EQ(LoadSequenceNoteOp(id, back).runSync(file.db(), 0), 1);
    EXPECT_EQ(back, note);
    ASSERT_EQ(DeleteSequenceOp(id, *live).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_SEQUENCE_NOTE"), 0);
    // The next sequence takes the freed row id, and finds no note.
    std::int64_t next = 0;
    ASSERT_EQ(CreateSequenceOp("next", 5, next, *live).runSync(file.db(), 1), 1);
    // The new sequence gets the same row id as the deleted one. A note left behind would therefore
    // be found by this load.
    EXPECT_EQ(next, id);
    back = "x";
    ASSERT_EQ(LoadSequenceNoteOp(next, back).runSync(file.db(), 0), 1);
    // A sequence with no note still loads with result 1, and the output string is reset to empty.
    EXPECT_EQ(back, "");
}

TEST_F(SequenceFile, ListJoinsTargetsAndCountCountsRows) {
    ASSERT_TRUE(
        file.exec("CREATE TABLE T_TARGETS (P_LOCATION INTEGER, NAME TEXT, TYPE INTEGER, AVAIL_WIRES INTEGER);"
                  "INSERT INTO T_TARGETS (ROWID, NAME) VALUES (5, 'Desk ''B'''), (6, 'Alpha');"));
    std::int64_t other = 0, orphan = 0;
    ASSERT_EQ(CreateSequenceOp("North 'riser' 2", 6, other, *live).runSync(file.db(), 1),
              1); // same name, other target
    ASSERT_EQ(CreateSequenceOp("Lost", 77, orphan, *live).runSync(file.db(), 1), 1);
    ASSERT_TRUE(file.exec(
        "UPDATE T_SEQUENCE SET DATE='19941231235959999' WHERE ROWID=" + std::to_string(other) + ";"));
    SequenceRowArray rows;
    ASSERT_EQ(ListSequencesOp(rows, *live).runSync(file.db(), 0), 1);
    ASSERT_EQ(rows.size(), 2u); // the orphan is left out; the bad date is listed without a date
    EXPECT_EQ(rows[0].name, "North 'riser' 2");
    EXPECT_EQ(rows[0].targetName, "Alpha");
    EXPECT_FALSE(rows[0].dated);
    EXPECT_EQ(rows[0].rowId, other);
    EXPECT_EQ(rows[1].name, "North 'riser' 2");
    EXPECT_EQ(rows[1].targetName, "Desk 'B'");
    EXPECT_EQ(rows[1].targetRowId, 5);
    EXPECT_TRUE(rows[1].dated);
    int count = 0;
    ASSERT_EQ(CountSequencesOp(count, *live).runSync(file.db(), 0), 1);
    // The count includes the orphan, unlike the list, so it is 3.
    EXPECT_EQ(count, 3);
    // Replacing a sequence by name on its target takes its stage rows along.
    fill(*live, 3);
    ASSERT_EQ(SaveSequenceOp(id, 0, 0, *live).runSync(file.db(), 1), 1);
    std::int64_t again = 0;
    // Creating the same name on target 5 again replaces the earlier sequence and removes its stage
    // rows. T_SEQUENCE keeps 3 rows.
    ASSERT_EQ(CreateSequenceOp("North 'riser' 2", 5, again, *live).runSync(file.db(), 1), 1);
    EXPECT_EQ(file.count("T_AUDIO_SEQUENCE"), 0);
    EXPECT_EQ(file.count("T_SEQUENCE"), 3);
    // Every sequence of a target goes with it.
    ASSERT_TRUE(TargetSequenceRemover::removeForTarget(file.db(), nullptr, 6));
    EXPECT_EQ(file.count("T_SEQUENCE", "TARGET_IID=6"), 0);
}

TEST_F(SequenceFile, DeletingATargetTakesItsSequencesWithTheirNotesStagesAndData) {
    ASSERT_TRUE(
        file.exec("CREATE TABLE T_TARGETS (P_LOCATION INTEGER, NAME TEXT, TYPE INTEGER, AVAIL_WIRES INTEGER);"
                  "INSERT INTO T_TARGETS (ROWID, NAME) VALUES (5, 'Desk'), (6, 'Alpha');"));
    std::int64_t kept = 0;
    ASSERT_EQ(CreateSequenceOp("Kept", 6, kept, *live).runSync(file.db(), 1), 1);
    fill(*live, 2);
    for (std::int64_t sequence : {id, kept}) {
        ASSERT_EQ(SaveSequenceOp(sequence, 0, 0, *live).runSync(file.db(), 1), 1);
        std::string note = "note";
        ASSERT_EQ(SaveSequenceNoteOp(sequence, note).runSync(file.db(), 1), 1);
    }
    // Both sequences hold the same rows, so the delete must halve every stage and data table.
    const std::string tables =
        file.cli("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type='table' "
                 "AND name LIKE 'T\\_%\\_SEQUENCE%' ESCAPE '\\';");
    std::map<std::string, int> before;
    for (std::size_t at = 0; at < tables.size();) {
        // When no space is left, find returns npos and min clamps it to the string end. Then at
        // moves past the end and the loop stops after the last name.
        const std::size_t end = std::min(tables.find(' ', at), tables.size());
        const std::string name = tables.substr(at, end - at);
        before[name] = file.count(name.c_str());
        at = end + 1;
    }
    ASSERT_GE(before.size(), 17u); // the stage and data tables of every family
    ASSERT_EQ(DeleteTargetOp(5).runSync(file.db(), 1), 1);
    for (const auto& [name, rows] : before) {
        EXPECT_GT(rows, 0) << name;
        // Every table had rows before the delete, and both sequences hold identical rows, so
        // deleting target 5 must leave exactly half.
        EXPECT_EQ(file.count(name.c_str()) * 2, rows) << name;
    }
    // Only the sequence on target 6 remains, with its one note and its target row.
    EXPECT_EQ(file.cli("SELECT group_concat(ROWID) FROM T_SEQUENCE;"), std::to_string(kept));
    EXPECT_EQ(file.count("T_SEQUENCE_NOTE"), 1);
    EXPECT_EQ(file.count("T_TARGETS"), 1);
}

TEST_F(SequenceFile, StoredRowsThatDoNotFitLoadAsNoValue) {
    // A stage row for stage 0 of every all-stage family, then fabricated data rows.
    auto s = std::make_unique<SequenceResults>();
    // Saving stage 4 of an empty store creates its stage rows. Their ROWIDs key the hand-made data
    // rows below.
    ASSERT_EQ(SaveStageOp(id, 0, 0, *s, 4).runSync(file.db(), 1), 1);
    const std::string fdrRiid = file.cli("SELECT ROWID FROM T_FDR_SEQUENCE WHERE STAGE=4;");
    const std::string rfRiid = file.cli("SELECT ROWID FROM T_RF_SPECTRUM_SEQUENCE WHERE STAGE=4;");
    const std::string lvRiid = file.cli("SELECT ROWID FROM T_RF_LEVEL_SEQUENCE WHERE STAGE=4;");
    ASSERT_TRUE(file.exec("DELETE FROM T_FDR_SEQUENCE_DATA; DELETE FROM T_RF_SPECTRUM_SEQUENCE_DATA; "
                          "DELETE FROM T_RF_LEVEL_SEQUENCE_DATA;"));
    // The rows keyed 1,2, 1,3 and 1,4 are read back below as pairs 0, 1 and 2. The blob lengths
    // and flags deliberately disagree with each other.
    ASSERT_TRUE(file.exec("INSERT INTO T_FDR_SEQUENCE_DATA VALUES (" + fdrRiid +
                          ", 1, 2, 3, zeroblob(4096)), (" + fdrRiid + ", 1, 3, 1, NULL), (" + fdrRiid +
                          ", 1, 4, 1, zeroblob(5000));"
                          "INSERT INTO T_RF_SPECTRUM_SEQUENCE_DATA VALUES (" +
                          rfRiid + ", 1, 2, 0, zeroblob(100)), (" + rfRiid +
                          ", 1, 3, 7, zeroblob(8498));"
                          "INSERT INTO T_RF_LEVEL_SEQUENCE_DATA VALUES (" +
                          lvRiid + ", 1, 2, 200), (" + lvRiid + ", 1, 3, 65535), (" + lvRiid +
                          ", 1, 4, 128), (" + lvRiid + ", 0, 0, 5);"));
    auto loaded = std::make_unique<SequenceResults>();
    ASSERT_EQ(LoadSequenceOp(id, *loaded).runSync(file.db(), 0), 1);
    const StageResultsEndOfLine& st = *loaded->getStageEndOfLine();
    std::uint8_t flag = 0;
    st.getFdr()->get(0, &flag, nullptr);
    // Flag 3 with only 4096 bytes loads as one trace with flag 1. A NULL trace and a 5000-byte
    // blob both load as 255.
    EXPECT_EQ(flag, 1); // FLAGS 3 but one trace's bytes
    st.getFdr()->get(1, &flag, nullptr);
    EXPECT_EQ(flag, 255);
    st.getFdr()->get(2, &flag, nullptr);
    EXPECT_EQ(flag, 255);
    // A 100-byte spectrum loads as 255, while the full 8498 bytes keep flag 7.
    st.getRfSpectrum()->get(0, &flag, nullptr);
    EXPECT_EQ(flag, 255);
    st.getRfSpectrum()->get(1, &flag, nullptr);
    EXPECT_EQ(flag, 7);
    std::uint16_t level = 0;
    st.getRfLevel()->get(0, &level);
    // Level 200 is above the 128 limit, so pair 0 keeps the empty level 65535. Pair 2 takes 128.
    EXPECT_EQ(level, 65535); // 200 skipped
    st.getRfLevel()->get(2, &level);
    EXPECT_EQ(level, 128);
}

TEST_F(SequenceFile, UnderTheProgressDialogTheSaveMarksTheBlocksFromItsWorker) {
    plat::FakeUiLoop loop;
    // The fake main window runs any modal request posted as WM_APP_RUN_MODAL, so run() can show
    // its dialog and do the save on its worker.
    const plat::Hwnd main =
        loop.createWindow([](std::uint32_t msg, plat::WParam, plat::LParam l) -> plat::LResult {
            if (msg == plat::WM_APP_RUN_MODAL) return reinterpret_cast<plat::ModalRequest*>(l)->runModal();
            return 0;
        });
    plat::setMainWindow(main);
    fill(*live, 12);
    jobdb::test::Watch sequence(*live);
    // run() returns 1 once the worker has finished. The blocks are then saved, the sequence is
    // notified once, and NLJD has all 28 rows.
    EXPECT_EQ(SaveSequenceOp(id, 0, 0, *live).run(file.db(), 1), 1);
    EXPECT_EQ(live->isUnsaved(), 0);
    EXPECT_EQ(sequence.count(), 1);
    EXPECT_EQ(file.count("T_NLJD_SEQUENCE_DATA"), 28);
    plat::setMainWindow(0);
}
