// The open, save-as, save-data and save-prompt dialogs of the live sequence on a real job file: what
// they list and propose, the names they refuse, what a delete leaves in the file (counted by the
// sqlite3 tool's statements) and in memory, what each save writes, and the prompt's three answers.

#include "tests/platform/gui/ScreenTaps.h"
#include "tests/screens/jobdb/JobDialogFixture.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "jobdb/CreateSequenceOp.h"
#include "jobdb/JobTree.h"
#include "jobdb/ListSequencesOp.h"
#include "jobdb/SaveSequenceNoteOp.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/TargetMappingModel.h"
#include "platform/base/DeviceClock.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/Surface.h"
#include "resources/dialogs/jobdb/JobDbTemplates.h"
#include "screens/jobdb/DlgTargetMapping.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/DlgOpenSequence.h"
#include "screens/sequence/dialogs/DlgSaveSequenceAs.h"
#include "screens/sequence/dialogs/DlgSaveSequenceData.h"
#include "screens/sequence/dialogs/DlgSaveSequencePrompt.h"
#include "ui/DlgMessage.h"
#include "ui/ShellSettings.h"

#include <algorithm>
#include <cstdio>

namespace {

// Fixture on a real job file. Each test starts on stage 0 with the DMM screen kind and an empty,
// unnamed live sequence. TearDown also resets the reference sequence and the current location and
// target, so these globals don't carry into the next test.
class SequenceDialogs : public JobDialogTest {
protected:
    void SetUp() override {
        JobDialogTest::SetUp();
        ShellSettings::instance().currentStage.set(0, 0);
        ActiveTestKind.set(17, 0);
        jobdb::LiveSequence.resetIdentity();
        jobdb::LiveSequence.clear(0);
    }
    void TearDown() override {
        jobdb::LiveSequence.resetIdentity();
        jobdb::LiveSequence.clear(0);
        jobdb::ReferenceSequence.resetIdentity();
        ActiveTestKind.set(0, 0);
        CurrentTarget::instance().set(nullptr, 0);
        CurrentLocation::instance().set(nullptr, 0);
        JobDialogTest::TearDown();
    }
    // A job with the target Lobby / Desk, made current.
    void openJobWithTarget() {
        openJob("\\CF\\seq.VRN");
        // Adds Lobby under the root and Desk under Lobby. A non-zero row id shows that Desk was
        // written to the job file, which CreateSequenceOp needs for its target id.
        jobdb::TargetMappingModel model(jobdb::JobTree::instance().root(), db());
        lobby = model.addLocation(jobdb::JobTree::instance().root(), "Lobby");
        desk = model.addTarget(lobby, "Desk", false, 0xFF);
        ASSERT_TRUE(desk && desk->getRowId() != 0);
        CurrentLocation::instance().set(lobby, 0);
        CurrentTarget::instance().set(desk, 0);
    }
    // A stored sequence of Desk with DMM data in two stages and a note; its id.
    std::int64_t storeSequence(const std::string& name) {
        // Creates the sequence row, fills DMM data, saves every stage and adds a note; each op
        // must report 1. The counts come out as {1, 1, 5, 140}: one row, one note, five stage rows
        // and 5 × 28 pair rows.
        std::int64_t id = 0;
        EXPECT_EQ(jobdb::CreateSequenceOp(name, desk->getRowId(), id, jobdb::LiveSequence).runSync(db(), 1), 1);
        fillDmm();
        EXPECT_EQ(jobdb::SaveSequenceOp(id, 0, 0, jobdb::LiveSequence).runSync(db(), 1), 1);
        EXPECT_EQ(jobdb::SaveSequenceNoteOp(id, "north riser").runSync(db(), 1), 1);
        return id;
    }
    static void fillDmm() {
        // Fills all 28 pairs in stage 0 and stage 2 with different values, so both stages hold
        // data.
        for (int pair = 0; pair < 28; ++pair) {
            jobdb::LiveSequence.stageAt(0).getDmm()->setPairCell(pair, 0, 480, 3, 'A', 1);
            jobdb::LiveSequence.stageAt(2).getDmm()->setPairCell(pair, 2, 1000, 5, 'A', 1);
        }
    }
    // The counts of the sequence's rows: sequence, note, DMM stage rows, DMM pair data rows.
    std::vector<std::int64_t> counts(std::int64_t id) {
        const std::string seq = std::to_string(id);
        // The pair data rows have no sequence id of their own. They are counted through their
        // stage rows: RIID links each one to a T_DMM_SEQUENCE ROWID of this sequence.
        return {queryInt("SELECT count(*) FROM T_SEQUENCE WHERE ROWID=" + seq),
                queryInt("SELECT count(*) FROM T_SEQUENCE_NOTE WHERE PIID=" + seq),
                queryInt("SELECT count(*) FROM T_DMM_SEQUENCE WHERE SEQIID=" + seq),
                queryInt("SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE RIID IN (SELECT ROWID FROM "
                         "T_DMM_SEQUENCE WHERE SEQIID=" + seq + ")")};
    }
    // The next dialog run: the radios tapped in turn, then OK; the picture is taken before OK.
    void tapThenOk(std::vector<int> radios, std::string picture) {
        // The radios and the picture name are captured by value, because tapThenOk returns before
        // the dialog runs and uses the step.
        runner_.push([radios, picture](plat::Dialog& d) {
            // Tapping the radio's box goes through the real tap path. Each tap replaces the
            // earlier pick of the same group, which the changed-mind test relies on.
            for (int r : radios) guitest::tapAt(guitest::radioBoxOf(*d.item(r)->widget()));
            guitest::pumpFor(30);
            plat::Surface::savePng(guitest::outPath(picture));
            guitest::tapAt(guitest::centreOf(*d.item(plat::IDOK)->widget()));
            // Confirms that OK was accepted and ended the dialog, rather than being ignored for a
            // missing pick.
            EXPECT_TRUE(d.ended());
            return d.result();
        });
    }
    static plat::ReportList& list(plat::Dialog& d) {
        return *dynamic_cast<plat::ReportList*>(d.item(DlgOpenSequence::kListId));
    }
    static bool checked(plat::Dialog& d, int id) {
        // Returns false for an id that is no radio button, instead of failing the cast.
        const auto* r = dynamic_cast<const plat::RadioButton*>(d.item(id));
        return r && r->getCheck();
    }
    static std::string today() {
        // Formats today as a four-digit year with zero-padded month and day and no separators;
        // month 3 and day 7 become 03 and 07. The proposed names end with it.
        const plat::SystemTime t = plat::DeviceClock::instance().getLocalTime();
        char s[16];
        std::snprintf(s, sizeof s, "%4d%02d%02d", t.wYear, t.wMonth, t.wDay);
        return s;
    }
    static jobdb::SequenceRow row(std::int64_t id, const std::string& name, const std::string& target,
                                  std::int64_t targetId) {
        // Every row gets the same fixed timestamp, so the Date column's text can be checked
        // exactly.
        jobdb::SequenceRow r;
        r.rowId = id, r.name = name, r.targetName = target, r.targetRowId = targetId;
        r.date.wYear = 2025, r.date.wMonth = 1, r.date.wDay = 9, r.date.wHour = 8, r.date.wMinute = 5,
        r.date.wSecond = 3;
        return r;
    }

    LocationNode* lobby = nullptr;
    JobTreeNode* desk = nullptr;
};

// A delete that the job refuses.
struct FailingDelete : DlgOpenSequence {
    using DlgOpenSequence::DlgOpenSequence;
    // Returning 0 makes the dialog take its failure path after the confirmation.
    int deleteRecord(const jobdb::SequenceRow&) override { return 0; }
};

} // namespace

// Checks that the list shows the rows given to setRows in order with the id column hidden, that OK
// is ignored until a row is picked, and that Delete turns on with the pick. chosen() returns the
// whole picked row.
TEST_F(SequenceDialogs, OpenListsNameTargetAndDateAndReturnsTheRowPicked) {
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Open Sequence");
        EXPECT_FALSE(d.item(DlgOpenSequence::kNameId)->isVisible());
        EXPECT_FALSE(d.item(DlgOpenSequence::kDeleteId)->isEnabled());
        QTreeWidget* t = dynamic_cast<QTreeWidget*>(list(d).widget());
        EXPECT_TRUE(t->isColumnHidden(0));
        EXPECT_EQ(t->headerItem()->text(1), "Name");
        EXPECT_EQ(t->headerItem()->text(2), "Target");
        EXPECT_EQ(t->headerItem()->text(3), "Date");
        EXPECT_EQ(list(d).getItemText(1, 1), "Riser");
        EXPECT_EQ(list(d).getItemText(1, 2), "Closet");
        EXPECT_EQ(list(d).getItemText(1, 3), "1/9/2025 8:05:03");
        tapButton(d, plat::IDOK);
        EXPECT_FALSE(d.ended()) << "nothing picked";
        tapRow(d, 1);
        EXPECT_TRUE(d.item(DlgOpenSequence::kDeleteId)->isEnabled());
        guitest::pumpFor(30);
        plat::Surface::savePng(guitest::outPath("seq_open_dialog.png"));
        tapRow(d, 1, true); // a double tap is OK
        EXPECT_TRUE(d.ended());
        return d.result();
    });
    DlgOpenSequence dialog(nullptr);
    dialog.setRows({row(4, "Survey", "Desk", 2), row(9, "Riser", "Closet", 3)});
    EXPECT_EQ(dialog.runModal(), plat::IDOK);
    EXPECT_EQ(dialog.chosen().rowId, 9);
    EXPECT_EQ(dialog.chosen().name, "Riser");

    // An empty list: OK does nothing, Delete stays off.
    runner_.push([&](plat::Dialog& d) {
        // With no rows, OK cannot end the dialog, so the step closes it with Cancel itself.
        tapButton(d, plat::IDOK);
        EXPECT_FALSE(d.ended());
        EXPECT_FALSE(d.item(DlgOpenSequence::kDeleteId)->isEnabled());
        return plat::IDCANCEL;
    });
    DlgOpenSequence empty(nullptr);
    EXPECT_EQ(empty.runModal(), plat::IDCANCEL);
}

TEST_F(SequenceDialogs, DeleteAsksThenRemovesEveryRowAndLeavesTheLiveSequenceUnstored) {
    openJobWithTarget();
    const std::int64_t kept = storeSequence("Kept");
    const std::int64_t gone = storeSequence("Gone");
    // The live sequence is named after the row to be deleted, so the delete must drop that
    // identity.
    jobdb::LiveSequence.setIdentity("Gone", gone, jobdb::LiveSequence.getDate(), desk, 0);
    EXPECT_EQ(counts(gone), (std::vector<std::int64_t>{1, 1, 5, 140}));
    jobdb::SequenceRowArray rows;
    ASSERT_EQ(jobdb::ListSequencesOp(rows, jobdb::LiveSequence).runSync(db(), 0), 1);
    ASSERT_EQ(rows.size(), 2u);
    // The order of ListSequencesOp is not assumed, so the row to tap is found by id.
    const int goneRow = rows[0].rowId == gone ? 0 : 1;

    std::vector<std::string> asked;
    runner_.push([&](plat::Dialog& d) {
        tapRow(d, goneRow);
        // No first: nothing goes.
        runner_.push([&](plat::Dialog& box) {
            asked.push_back(box.itemText(DlgMessage::kTextId));
            return plat::IDCANCEL;
        });
        tapButton(d, DlgOpenSequence::kDeleteId);
        EXPECT_EQ(list(d).getItemCount(), 2);
        // This confirmation is answered OK without recording its text, so `asked` holds only the
        // first question.
        runner_.push([&](plat::Dialog&) { return plat::IDOK; });
        tapButton(d, DlgOpenSequence::kDeleteId);
        EXPECT_EQ(list(d).getItemCount(), 1);
        EXPECT_EQ(list(d).getItemText(0, 1), "Kept");
        return plat::IDCANCEL;
    });
    DlgOpenSequence dialog(nullptr);
    dialog.setRows(rows);
    dialog.runModal();
    EXPECT_EQ(asked, std::vector<std::string>{"Are you sure you want to delete Gone?"});
    EXPECT_EQ(counts(gone), (std::vector<std::int64_t>{0, 0, 0, 0})) << "no stage, data or note row stays";
    EXPECT_EQ(counts(kept), (std::vector<std::int64_t>{1, 1, 5, 140}));
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), 0) << "the live sequence no longer names a deleted row";
    EXPECT_FALSE(jobdb::LiveSequence.isEmpty()) << "its data stay, to be saved under a new name";

    // A delete that fails is said, and its row stays listed.
    std::vector<std::string> told;
    runner_.push([&](plat::Dialog& d) {
        tapRow(d, 0);
        // The first step pushed answers the confirmation with OK. The second reads the failure
        // message that follows, because FailingDelete refuses the delete.
        runner_.push([&](plat::Dialog&) { return plat::IDOK; });
        runner_.push([&](plat::Dialog& box) {
            told.push_back(box.itemText(DlgMessage::kTextId));
            return plat::IDOK;
        });
        tapButton(d, DlgOpenSequence::kDeleteId);
        EXPECT_EQ(list(d).getItemCount(), 1);
        return plat::IDCANCEL;
    });
    FailingDelete failing(nullptr);
    // Lists only the surviving row. After the refused delete it must still be there.
    failing.setRows({rows[1 - goneRow]});
    failing.runModal();
    EXPECT_EQ(told, std::vector<std::string>{DlgOpenSequence::kDeleteFailed});
}

TEST_F(SequenceDialogs, SaveAsProposesTheNameOfThePlaceAndRefusesBlankAndTakenNames) {
    // The root location and no target: two underscores and the date.
    CurrentLocation::instance().set(jobdb::JobTree::instance().root(), 0);
    EXPECT_EQ(DlgOpenSequence::proposedName(plat::DeviceClock::instance().getLocalTime()), "__" + today());

    openJobWithTarget();
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Save Sequence");
        EXPECT_TRUE(d.item(DlgOpenSequence::kNameId)->isVisible());
        EXPECT_EQ(d.itemText(DlgOpenSequence::kNameId), "Lobby_Desk_" + today());
        guitest::pumpFor(30);
        plat::Surface::savePng(guitest::outPath("seq_save_as_dialog.png"));
        QWidget* box = d.item(DlgOpenSequence::kNameId)->widget();
        // A blank name and a name this target already uses are both refused silently. The
        // unscripted() check below confirms that no message box was shown.
        for (const std::string& refused : {std::string("   "), std::string("Survey")}) {
            d.item(DlgOpenSequence::kNameId)->setWindowText("");
            type(box, refused);
            tapButton(d, plat::IDOK);
            EXPECT_FALSE(d.ended()) << "'" << refused << "' is refused without a message";
        }
        d.item(DlgOpenSequence::kNameId)->setWindowText("");
        // Surrounding spaces are trimmed, giving "Survey 2". That name belongs only to another
        // target's row, so it does not count as taken.
        type(box, "  Survey 2 ");
        tapButton(d, plat::IDOK);
        EXPECT_TRUE(d.ended());
        return d.result();
    });
    DlgSaveSequenceAs dialog(nullptr);
    // "Survey" is taken by Desk; the other target's "Survey 2" does not count.
    dialog.setRows({row(4, "Survey", "Desk", desk->getRowId()), row(9, "Survey 2", "Closet", desk->getRowId() + 1)});
    EXPECT_EQ(dialog.runModal(), plat::IDOK);
    EXPECT_EQ(dialog.typedName(), "Survey 2");
    EXPECT_EQ(runner_.unscripted(), 0);
}

TEST_F(SequenceDialogs, SaveDataShowsThePlaceAndWritesWhatIsChosen) {
    // No job: "< unnamed >", and a screen that is no sequence test offers the stage.
    ActiveTestKind.set(5, 0);
    runner_.push([&](plat::Dialog& d) {
        // The header is one text: tab-separated label and value pairs on CRLF lines, with an empty
        // location, target and sequence.
        EXPECT_EQ(d.itemText(DlgSaveSequenceData::kHeaderId),
                  "Job       \t< unnamed >\r\nLocation \t\r\nTarget   \t\r\nSequence   \t");
        EXPECT_FALSE(d.item(DlgSaveSequenceData::kTestData)->isEnabled());
        EXPECT_TRUE(checked(d, DlgSaveSequenceData::kStageData));
        EXPECT_TRUE(checked(d, DlgSaveSequenceData::kAllData));
        return plat::IDCANCEL;
    });
    DlgSaveSequenceData noJob(0, "", nullptr);
    noJob.runModal();

    openJobWithTarget();
    std::int64_t id = 0;
    // Only the sequence row is created here. The DMM tables do not exist yet, which the
    // sqlite_master check below relies on.
    ASSERT_EQ(jobdb::CreateSequenceOp("Survey", desk->getRowId(), id, jobdb::LiveSequence).runSync(db(), 1), 1);
    jobdb::LiveSequence.setIdentity("Survey", id, jobdb::LiveSequence.getDate(), desk, 0);
    fillDmm();
    // The NLJD screen in On-hook: its data live in Open Circuit, and that is the stage named.
    ActiveTestKind.set(12, 0);
    // Picks `what` and `how`, presses OK, and builds the dialog from the live sequence's id and
    // name. It returns the dialog's result.
    const auto save = [&](int what, int how) {
        runner_.push([what, how](plat::Dialog& d) {
            d.checkRadioButton(DlgSaveSequenceData::kTestData, DlgSaveSequenceData::kSequenceData, what);
            dynamic_cast<DlgSaveSequenceData&>(d).chooseHow(how);
            d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
            return d.result();
        });
        DlgSaveSequenceData dialog(jobdb::LiveSequence.getSequenceId(), jobdb::LiveSequence.getName(),
                                   nullptr);
        return dialog.runModal();
    };
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgSaveSequenceData::kHeaderId),
                  "Job       \tseq.VRN\r\nLocation \tLobby\r\nTarget   \tDesk\r\nSequence   \tSurvey");
        // The test label names Open Circuit, where NLJD data live, while the stage label names the
        // current stage, On-hook.
        EXPECT_EQ(d.itemText(DlgSaveSequenceData::kTestData), "Open Circuit NLJD test data");
        EXPECT_EQ(d.itemText(DlgSaveSequenceData::kStageData), "On-hook stage data");
        EXPECT_TRUE(checked(d, DlgSaveSequenceData::kTestData));
        guitest::pumpFor(30);
        plat::Surface::savePng(guitest::outPath("seq_save_data_dialog.png"));
        return plat::IDCANCEL;
    });
    DlgSaveSequenceData look(id, "Survey", nullptr);
    look.runModal();
    // A cancelled dialog never created the DMM stage table, so sqlite_master has no entry for it.
    EXPECT_EQ(queryInt("SELECT count(*) FROM sqlite_master WHERE name='T_DMM_SEQUENCE'"), 0)
        << "a cancelled dialog writes nothing";

    // Back on the DMM screen, stage data means stage 0, the current stage.
    ActiveTestKind.set(17, 0);
    // Saving stage data writes only stage 0: one stage row with 28 pair rows. Stage 2 stays
    // unsaved in memory.
    EXPECT_EQ(save(DlgSaveSequenceData::kStageData, DlgSaveSequenceData::kAllData), plat::IDOK);
    EXPECT_EQ(counts(id)[2], 1) << "the current stage only";
    EXPECT_EQ(counts(id)[3], 28);
    EXPECT_TRUE(jobdb::LiveSequence.stageAt(2).isUnsaved());
    // Three full saves in a row leave 5 stage rows and 140 pair rows, not 15 and 420: each save
    // replaces the rows before it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(save(DlgSaveSequenceData::kSequenceData, DlgSaveSequenceData::kAllData), plat::IDOK);
    EXPECT_EQ(counts(id)[2], 5) << "saving again replaces the rows";
    EXPECT_EQ(counts(id)[3], 5 * 28);
    EXPECT_FALSE(jobdb::LiveSequence.isUnsaved());

    // A sequence id without a row: the save is refused, said, and the dialog ends with Cancel.
    jobdb::LiveSequence.stageAt(1).getDmm()->setPairCell(0, 0, 1, 3, 'A', 1);
    std::vector<std::string> told;
    runner_.push([&](plat::Dialog& d) {
        runner_.push([&](plat::Dialog& box) {
            told.push_back(box.itemText(DlgMessage::kTextId));
            return plat::IDOK;
        });
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    DlgSaveSequenceData orphan(0, "", nullptr);
    // The refused save ends with Cancel and shows kFailure, and the new data stay unsaved in
    // memory.
    EXPECT_EQ(orphan.runModal(), plat::IDCANCEL);
    EXPECT_EQ(told, std::vector<std::string>{DlgSaveSequenceData::kFailure});
    EXPECT_TRUE(jobdb::LiveSequence.isUnsaved());
}

// The operator changes their mind: radios tapped one after the other, then OK tapped. Only the last
// choice of each group counts. Clear "In memory and job file" then "In memory only" keeps every row of
// the file; Save "Stage data" then "Sequence data", "Unsaved data only" then "All sequence data", writes
// every stage in full; Clear the other way round empties the file's sequence.
TEST_F(SequenceDialogs, OkDoesWhatTheLastTappedChoiceOfEachGroupSays) {
    openJobWithTarget();
    const std::int64_t id = storeSequence("Survey");
    jobdb::LiveSequence.setIdentity("Survey", id, jobdb::LiveSequence.getDate(), desk, 0);
    // The stored counts are kept so that a memory-only clear can be shown to leave the file
    // untouched.
    const std::vector<std::int64_t> stored = counts(id);
    ASSERT_EQ(stored, (std::vector<std::int64_t>{1, 1, 5, 5 * 28}));
    using C = DlgClearSequenceData;
    tapThenOk({C::kSequenceData, C::kMemoryAndFile, C::kMemoryOnly}, "seq_clear_changed_mind.png");
    C keepFile(id, nullptr);
    EXPECT_EQ(keepFile.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id), stored) << "the job file keeps its rows";
    // isEmpty is non-zero for stage 0's DMM block, so the memory was cleared even though the file
    // was not.
    EXPECT_NE(jobdb::LiveSequence.stageAt(0).block(jobdb::TestFamily::Dmm)->isEmpty(), 0) << "memory cleared";

    using S = DlgSaveSequenceData;
    // Memory is refilled so the save below has data to write in every stage.
    fillDmm();
    tapThenOk({S::kStageData, S::kSequenceData, S::kUnsavedOnly, S::kAllData}, "seq_save_changed_mind.png");
    S save(id, jobdb::LiveSequence.getName(), nullptr);
    EXPECT_EQ(save.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id)[2], 5) << "every stage, not the test first proposed";
    EXPECT_EQ(counts(id)[3], 5 * 28);

    // This time the file choice is tapped last, so the clear reaches the job file.
    tapThenOk({C::kSequenceData, C::kMemoryOnly, C::kMemoryAndFile}, "seq_clear_in_file.png");
    C clearFile(id, nullptr);
    EXPECT_EQ(clearFile.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id)[2], 0) << "cleared in the job file as chosen last";
    EXPECT_EQ(counts(id)[3], 0);
}

// Clear "Sequence data" in memory and job file empties the stored sequence, it does not delete it: its
// stage and data rows go, its row and note stay, so it is still listed, the live sequence still names
// it, and the operator's next save goes under it. Other sequences are not touched.
TEST_F(SequenceDialogs, ClearingTheSequenceInTheFileEmptiesItButKeepsItsRowAndNote) {
    openJobWithTarget();
    // A second sequence is stored first, to show that clearing one leaves the other's rows
    // untouched.
    const std::int64_t other = storeSequence("Other");
    const std::int64_t id = storeSequence("Survey");
    jobdb::LiveSequence.setIdentity("Survey", id, jobdb::LiveSequence.getDate(), desk, 0);
    const std::vector<std::int64_t> stored{1, 1, 5, 5 * 28};
    ASSERT_EQ(counts(id), stored);

    using C = DlgClearSequenceData;
    tapThenOk({C::kSequenceData, C::kMemoryAndFile}, "seq_clear_sequence_in_file.png");
    C clear(id, nullptr);
    EXPECT_EQ(clear.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id), (std::vector<std::int64_t>{1, 1, 0, 0})) << "row and note stay, stage data go";
    EXPECT_EQ(counts(other), stored);
    jobdb::SequenceRowArray rows;
    ASSERT_EQ(jobdb::ListSequencesOp(rows, jobdb::LiveSequence).runSync(db(), 0), 1);
    EXPECT_EQ(rows.size(), 2u) << "the cleared sequence is still listed";
    EXPECT_NE(jobdb::LiveSequence.isEmpty(), 0) << "the screen's data are cleared";
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), id);
    EXPECT_EQ(jobdb::LiveSequence.getName(), "Survey");

    // Tested again, the sequence saves under its own row.
    fillDmm();
    using S = DlgSaveSequenceData;
    // The save after the clear recreates all 5 stage rows and 140 pair rows under the same id.
    tapThenOk({S::kSequenceData, S::kAllData}, "seq_save_after_clear.png");
    S save(id, jobdb::LiveSequence.getName(), nullptr);
    EXPECT_EQ(save.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id), stored);
    EXPECT_EQ(runner_.unscripted(), 0) << "no failure was said";
}

TEST_F(SequenceDialogs, PromptSavesOrDiscardsOrKeepsTheLiveSequence) {
    openJobWithTarget();
    std::int64_t id = 0;
    ASSERT_EQ(jobdb::CreateSequenceOp("Survey", desk->getRowId(), id, jobdb::LiveSequence).runSync(db(), 1), 1);
    // Restores the identity and the data. OK and Discard both leave the live sequence new and
    // empty, so each part of the test refills it first.
    const auto live = [&] {
        jobdb::LiveSequence.setIdentity("Survey", id, jobdb::LiveSequence.getDate(), desk, 0);
        fillDmm();
    };
    // A press that does not end the dialog returns Cancel, so the runner still gets a result for a
    // dialog left open.
    const auto press = [](int button) {
        return [button](plat::Dialog& d) {
            d.sendMessage(plat::WM_COMMAND, plat::makeWParam(button, plat::BN_CLICKED), 0);
            return d.ended() ? d.result() : plat::IDCANCEL;
        };
    };

    // OK, then Cancel in the save dialog: the prompt stays open (and is then cancelled); nothing lost.
    live();
    bool stayedOpen = false;
    runner_.push([&](plat::Dialog& d) {
        EXPECT_EQ(d.itemText(DlgBase::kTitleId), "Save Sequence for Location Lobby, Target Desk");
        EXPECT_EQ(d.itemText(DlgSaveSequencePrompt::kTextId), "Save current sequence before taking this action?");
        guitest::pumpFor(30);
        plat::Surface::savePng(guitest::outPath("seq_save_prompt.png"));
        // Answers the save dialog that OK opens with Cancel, which must keep the prompt open.
        runner_.pushResult(plat::IDCANCEL);
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        // Read before the step returns, because the step's own Cancel closes the prompt
        // afterwards.
        stayedOpen = !d.ended();
        return plat::IDCANCEL;
    });
    DlgSaveSequencePrompt first(nullptr);
    EXPECT_EQ(first.runModal(), plat::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), id);
    EXPECT_TRUE(jobdb::LiveSequence.isUnsaved());

    // OK and OK: saved (the DMM screen's test data of On-hook, as chosen), then the live sequence is
    // new and empty.
    runner_.push(press(plat::IDOK));
    // The second press answers the save dialog opened by the first one, accepting what it
    // proposes.
    runner_.push(press(plat::IDOK));
    DlgSaveSequencePrompt second(nullptr);
    EXPECT_EQ(second.runModal(), plat::IDOK);
    // The proposal saves only the DMM test data of stage 0: one stage row and 28 pair rows.
    EXPECT_EQ(counts(id)[2], 1);
    EXPECT_EQ(counts(id)[3], 28);
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), 0);
    EXPECT_TRUE(jobdb::LiveSequence.isEmpty());

    // Discard: nothing saved, the live sequence new and empty.
    live();
    // An extra cell in stage 3 gives Discard unsaved data to drop. The count check afterwards
    // shows nothing more reached the file.
    jobdb::LiveSequence.stageAt(3).getDmm()->setPairCell(0, 0, 7, 3, 'A', 1);
    runner_.push(press(DlgSaveSequencePrompt::kDiscardId));
    DlgSaveSequencePrompt third(nullptr);
    EXPECT_EQ(third.runModal(), plat::IDOK);
    EXPECT_EQ(counts(id)[2], 1) << "nothing more was saved";
    EXPECT_TRUE(jobdb::LiveSequence.isEmpty());

    // A live sequence never stored: OK names it first; refused naming keeps the prompt and the data.
    fillDmm();
    int named = 0;
    runner_.push([&](plat::Dialog& d) {
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        EXPECT_FALSE(d.ended());
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.ended() ? d.result() : plat::IDCANCEL;
    });
    // The naming callback returns 0 on its first call, which counts as refused naming, and the
    // real id on its second.
    DlgSaveSequencePrompt unstored(nullptr, [&]() -> std::int64_t { return ++named == 1 ? 0 : id; });
    EXPECT_EQ(unstored.runModal(), plat::IDOK);
    // Two calls: the refused naming kept the prompt open, and the second OK named the sequence and
    // went on.
    EXPECT_EQ(named, 2);
    EXPECT_TRUE(jobdb::LiveSequence.isEmpty());
}

TEST_F(SequenceDialogs, MappingOkToAnotherTargetOffersTheUnsavedSequenceFirst) {
    openJobWithTarget();
    // A second target under Lobby, for the mapping dialog to switch to.
    JobTreeNode* phone = jobdb::TargetMappingModel(jobdb::JobTree::instance().root(), db())
                             .addTarget(lobby, "Phone", false, 0xFF);
    ASSERT_TRUE(phone);
    std::int64_t id = 0;
    ASSERT_EQ(jobdb::CreateSequenceOp("Survey", desk->getRowId(), id, jobdb::LiveSequence).runSync(db(), 1),
              1);
    const auto click = [](plat::Dialog& d, int button) {
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(button, plat::BN_CLICKED), 0);
    };

    // The prompt's answer; whether the mapping closed; DMM stage rows stored; the live sequence kept.
    struct Case {
        int answer;
        bool closed;
        std::int64_t stageRows;
        bool liveKept;
    };
    // The OK case runs last because its save leaves stage rows, which the earlier cases expect to
    // be absent.
    for (const Case c :
         {Case{plat::IDCANCEL, false, 0, true}, Case{DlgSaveSequencePrompt::kDiscardId, true, 0, false},
          Case{plat::IDOK, true, 1, false}}) {
        SCOPED_TRACE(c.answer);
        // Discard and save both reset the identity, so each case names the sequence again and
        // refills it until it is unsaved.
        jobdb::LiveSequence.setIdentity("Survey", id, jobdb::LiveSequence.getDate(), desk, 0);
        fillDmm();
        ASSERT_TRUE(jobdb::LiveSequence.isUnsaved());
        int prompts = 0;
        // The mapping dialog calls this before switching target. It counts the calls and runs the
        // real prompt.
        DlgTargetMapping mapping(nullptr, [&] {
            ++prompts;
            DlgSaveSequencePrompt prompt(nullptr);
            return prompt.runModal();
        });
        runner_.push([&](plat::Dialog& d) {
            auto& dlg = dynamic_cast<DlgTargetMapping&>(d);
            dlg.tree().selectItem(dlg.itemOf(phone));
            // Selecting the item alone does not reach the dialog, so the selection-change
            // notification is sent by hand.
            dlg.onNotify(JobDbTemplates::kMappingTreeId, plat::TVN_SELCHANGED, 0);
            runner_.push([&](plat::Dialog& p) {
                // The prompt is titled after the sequence's own target, Desk, not after Phone, the
                // target being picked.
                EXPECT_EQ(p.itemText(DlgBase::kTitleId), "Save Sequence for Location Lobby, Target Desk")
                    << "the sequence's own target, not the one chosen";
                if (c.answer == plat::IDOK)
                    runner_.push([&](plat::Dialog& save) { // the save dialog, as it proposes
                        click(save, plat::IDOK);
                        return save.ended() ? save.result() : plat::IDCANCEL;
                    });
                click(p, c.answer);
                return p.ended() ? p.result() : plat::IDCANCEL;
            });
            // OK on the mapping opens the prompt. If the prompt was cancelled the mapping stays
            // open, and the step closes it with Cancel.
            click(d, plat::IDOK);
            if (d.ended()) return d.result();
            click(d, plat::IDCANCEL);
            return d.result();
        });
        EXPECT_EQ(mapping.runModal(), c.closed ? plat::IDOK : plat::IDCANCEL);
        EXPECT_EQ(prompts, 1);
        // The clamp treats any result below zero as no rows. The message ties that result to a
        // stage table that does not exist yet.
        EXPECT_EQ(std::max<std::int64_t>(counts(id)[2], 0), c.stageRows) << "no stage table yet: none stored";
        EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), c.liveKept ? id : 0);
        EXPECT_EQ(jobdb::LiveSequence.isEmpty(), !c.liveKept);
        // The current target changes to Phone only when the mapping closed with OK.
        EXPECT_EQ(CurrentTarget::instance().get(), c.closed ? phone : desk);
    }
    // Every dialog opened during the loop had a step waiting for it.
    EXPECT_EQ(runner_.unscripted(), 0);
}
