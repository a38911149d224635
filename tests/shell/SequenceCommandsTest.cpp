// The sequence commands on a real job file, with the operator's answers scripted.

#include "shell/SequenceCommands.h"

#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "jobdb/DBUtility.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/ManualResults.h"
#include "jobdb/SaveSequenceOp.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/TargetMappingModel.h"
#include "passes/common/ManualStageCopy.h"
#include "ui/ShellSettings.h"

#include "tests/jobdb/KillAtStep.h"
#include "tests/jobdb/UiFixture.h"

#include <filesystem>

using namespace jobdb;

namespace {

// The job file is fresh for each test and holds one location and one target. The Ui callbacks log
// which dialogs ran, in order, in asked and the messages shown in messages, and they answer from
// the fields below, so a test changes those fields before it calls a command.
class SeqCommands : public UiFixture {
protected:
    std::vector<std::string> messages;
    std::vector<std::string> asked; // the dialogs in the order they ran
    // Returned by the unsaved-data prompt. A test sets it to 2 where newSequence must stop after
    // the prompt.
    int promptAnswer = 1;
    // Any value other than 1 is returned unchanged from the data dialog without saving; 1 runs a
    // real SaveSequenceOp.
    int dataAnswer = 1;
    std::string typedName = "Survey";
    // When nonzero, this is the sequence id the open dialog picks; when zero, the dialog takes the
    // first listed row, or 0 if the list is empty.
    std::int64_t chosen = 0;

    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_EQ(JobDatabase::instance().create("\\CF\\seq.VRN", 0), 1);
        TargetMappingModel model(JobTree::instance().root(), JobDatabase::instance().getHandle());
        floor_ = model.addLocation(JobTree::instance().root(), "Floor");
        desk_ = model.addTarget(floor_, "Desk", false, 0x0F);
        // A nonzero row id shows the target was written to the job file; the saved sequence's
        // TARGET_IID refers to that row.
        ASSERT_TRUE(floor_ && desk_ && desk_->getRowId() != 0);
    }
    // LiveSequence, ReferenceSequence and testRunning are process-wide, so each is reset here
    // before the job file is closed.
    void TearDown() override {
        LiveSequence.resetIdentity();
        LiveSequence.clear(0);
        ReferenceSequence.resetData();
        JobDatabase::instance().close();
        ShellSettings::instance().testRunning.set(0, 0);
        UiFixture::TearDown();
    }
    // Each callback captures this, so a Ui built here must not outlive the fixture.
    SequenceCommands::Ui ui() {
        SequenceCommands::Ui ui;
        ui.message = [this](const std::string& text) { messages.push_back(text); };
        ui.saveSequencePrompt = [this] {
            asked.push_back("prompt");
            return promptAnswer;
        };
        ui.saveSequenceData = [this](std::int64_t id, const std::string&) {
            asked.push_back("data");
            if (dataAnswer != 1) return dataAnswer;
            // The real save op runs on the live sequence, and its result is passed back to the
            // command just as a completed data dialog's would be.
            return SaveSequenceOp(id, 0, 0, LiveSequence).run(JobDatabase::instance().getHandle(), 1);
        };
        ui.saveSequenceAs = [this](const SequenceRowArray&, std::string& name) {
            asked.push_back("save as");
            name = typedName;
            return 1;
        };
        ui.openSequence = [this](const SequenceRowArray& rows, std::int64_t& id) {
            asked.push_back("open");
            id = chosen ? chosen : (rows.empty() ? 0 : rows.front().rowId);
            return 1;
        };
        return ui;
    }
    // Reads the job file through the sqlite3 tool at its host path, so what is seen is what was
    // written to the file and not the state of the open handle.
    std::string rows(const char* sql) { return sqlite3Cli(host("CF/seq.VRN"), sql); }
    // Writes one value into stage 0, pair 0, column 0 of the live sequence. The tests rely on this
    // marking the sequence unsaved.
    static void measure(std::uint16_t value) {
        LiveSequence.stageAt(0).getDmm()->setPairCell(0, 0, value, 1, 'A', 1);
    }
    static std::uint16_t measured(SequenceResults& s) {
        std::uint16_t v = 0;
        std::uint8_t r = 0, st = 0;
        s.stageAt(0).getDmm()->getPairCell(0, 0, &v, &r, &st);
        return v;
    }

    LocationNode* floor_ = nullptr;
    JobTreeNode* desk_ = nullptr;
};

} // namespace

TEST_F(SeqCommands, SaveAsStoresTheSequenceAndOpenBringsItBackOnItsTarget) {
    SequenceCommands commands(ui());
    measure(1234);
    ASSERT_EQ(LiveSequence.isUnsaved(), 1);
    // Returns the new sequence's id, or 0 when nothing was stored.
    const std::int64_t id = commands.saveSequenceAs();
    ASSERT_NE(id, 0);
    // The name is asked before the data, and no unsaved-data prompt comes first.
    EXPECT_EQ(asked, (std::vector<std::string>{"save as", "data"}));
    EXPECT_EQ(LiveSequence.getSequenceId(), id);
    EXPECT_EQ(LiveSequence.getName(), "Survey");
    EXPECT_EQ(LiveSequence.getTarget(), desk_);
    // The sqlite3 tool joins the columns with ';', so the expected text is the name followed by
    // the target's row id.
    EXPECT_EQ(rows("SELECT NAME, TARGET_IID FROM T_SEQUENCE;"), "Survey;" + std::to_string(desk_->getRowId()));

    // Closed without unsaved data: no prompt, a new empty sequence.
    asked.clear();
    commands.closeSequence();
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(LiveSequence.getSequenceId(), 0);
    // The 1234 no longer being there shows that closing dropped the old data.
    EXPECT_NE(measured(LiveSequence), 1234);

    // Opening moves the current target and location to the sequence's own.
    CurrentTarget::instance().set(nullptr, 0);
    CurrentLocation::instance().set(JobTree::instance().root(), 0);
    // chosen is 0, so the scripted open dialog takes the only stored row.
    commands.openSequence();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(LiveSequence.getSequenceId(), id);
    EXPECT_EQ(LiveSequence.getName(), "Survey");
    EXPECT_EQ(measured(LiveSequence), 1234);
    EXPECT_EQ(CurrentTarget::instance().get(), desk_);
    EXPECT_EQ(CurrentLocation::instance().get(), floor_);

    // The same as the reference leaves the live sequence and the current target alone.
    commands.openAsReference();
    EXPECT_EQ(measured(ReferenceSequence), 1234);
    EXPECT_EQ(LiveSequence.getSequenceId(), id);
}

TEST_F(SeqCommands, ANoteTheJobDoesNotTakeIsReportedAndStaysInTheDialog) {
    measure(5);
    auto scripted = ui();
    std::vector<std::string> shown;
    // The first call shows an empty note and types "first". The second is shown "first" and types
    // the longer note. The third call, reached after the write has failed, returns 2.
    scripted.editNotes = [&](std::string& note) {
        shown.push_back(note);
        if (shown.size() > 2) return 2; // the operator gives up
        note = shown.size() == 1 ? "first" : "typed at length";
        return 1;
    };
    SequenceCommands commands(scripted);
    ASSERT_NE(commands.saveSequenceAs(), 0);
    // This call writes "first" while the note table still accepts changes.
    commands.sequenceNotes();
    EXPECT_EQ(rows("SELECT NOTE FROM T_SEQUENCE_NOTE;"), "first");
    // From now on the file refuses every change of the note, as a full or read-only medium would.
    sqlite3* db = JobDatabase::instance().getHandle();
    // Each trigger aborts any insert, update or delete on the note table, so every later write of
    // the note fails.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_TRUE(DBUtility::exec(db, std::string("CREATE TRIGGER refuse_") + change + " BEFORE " + change +
                                            " ON T_SEQUENCE_NOTE BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    // After the failed write the dialog is opened again with the text just typed, and the third
    // call gives up, which ends the command.
    commands.sequenceNotes();
    EXPECT_EQ(messages, (std::vector<std::string>{"The note could not be written to the job."}));
    EXPECT_EQ(shown, (std::vector<std::string>{"", "first", "typed at length"}))
        << "the typed note comes back";
    // The stored note is still the one written before the triggers.
    EXPECT_EQ(rows("SELECT NOTE FROM T_SEQUENCE_NOTE;"), "first");
}

TEST_F(SeqCommands, SaveAsStoresNothingWithoutATargetANameOrTheData) {
    SequenceCommands commands(ui());
    measure(7);
    // With no current target the command stops at kNoTarget, before either dialog.
    CurrentTarget::instance().set(nullptr, 0);
    EXPECT_EQ(commands.saveSequenceAs(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{SequenceCommands::kNoTarget});
    EXPECT_TRUE(asked.empty());

    CurrentTarget::instance().set(desk_, 0);
    // An empty typed name makes saveSequenceAs return 0 without storing anything.
    typedName.clear();
    EXPECT_EQ(commands.saveSequenceAs(), 0);
    typedName = "Survey";
    dataAnswer = 2; // cancelled in the data dialog: the new row goes again
    EXPECT_EQ(commands.saveSequenceAs(), 0);
    // Neither attempt leaves a row, and the live sequence keeps no id and stays unsaved.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T_SEQUENCE;"), "0");
    EXPECT_EQ(LiveSequence.getSequenceId(), 0);
    EXPECT_EQ(LiveSequence.isUnsaved(), 1);

    // A running test refuses every command before it asks anything.
    asked.clear();
    // teardown resets this flag.
    ShellSettings::instance().testRunning.set(1, 0);
    commands.saveSequenceAs();
    commands.newSequence();
    commands.openSequence();
    EXPECT_TRUE(asked.empty());
}

TEST_F(SeqCommands, OpenInAJobWithoutSequencesSaysSo) {
    SequenceCommands commands(ui());
    dataAnswer = 2; // a sequence named and dropped again: the job's sequence table is there and empty
    // The result is not needed: the row is made and dropped again, which leaves the sequence table
    // existing but empty.
    commands.saveSequenceAs();
    asked.clear();
    commands.openSequence();
    commands.openAsReference();
    // Both commands report kNoEntries, once each, and neither opens the open dialog.
    EXPECT_EQ(messages, std::vector<std::string>(2, SequenceCommands::kNoEntries));
    EXPECT_TRUE(asked.empty());
}

TEST_F(SeqCommands, NewSequencePromptsForUnsavedDataAndNamesWithoutTheDataDialog) {
    SequenceCommands commands(ui());
    measure(55);
    const std::int64_t first = commands.saveSequenceAs();
    ASSERT_NE(first, 0);
    measure(56); // unsaved again
    asked.clear();
    // With any prompt answer other than 1, newSequence stops: the first id and the unsaved 56 both
    // stay.
    promptAnswer = 2;
    commands.newSequence();
    EXPECT_EQ(asked, std::vector<std::string>{"prompt"});
    EXPECT_EQ(LiveSequence.getSequenceId(), first);
    EXPECT_EQ(measured(LiveSequence), 56);

    // Prompt answered: the data goes, the identity stays until the new name replaces it; with
    // nothing unsaved no data dialog follows the name.
    asked.clear();
    promptAnswer = 1;
    typedName = "Second";
    commands.newSequence();
    EXPECT_EQ(asked, (std::vector<std::string>{"prompt", "save as"}));
    EXPECT_EQ(LiveSequence.getName(), "Second");
    EXPECT_NE(LiveSequence.getSequenceId(), first);
    // Two rows: the first sequence and "Second".
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T_SEQUENCE;"), "2");
    EXPECT_FALSE(commands.newSequenceFlag());
}

TEST_F(SeqCommands, SaveToTargetStoresTheManualRunInTheChosenStageOrPutsTheLiveSequenceBack) {
    SequenceCommands commands(ui());
    ManualResults& manual = ManualResults::global();
    // Only the range and value of each cell are checked below, in the VCR and current tables; pair
    // 6 and wire 2 are the indices used there.
    manual.write(ManualResults::Live, [](ManualResults::Parts& p) {
        p.dmm.pairs[6][ManualResults::Res] = {0x01, 2, 4321};
        p.dmm.wires[2][ManualResults::Idc] = {0x00, 1, 765};
    });
    // saveToTarget calls this to fill the live sequence; it copies the manual DMM results into
    // stage 2.
    const auto copy = [](SequenceResults& live) {
        ManualStageCopy::copy(ManualStageCopy::Dmm, 2, ManualResults::global(), live, 0);
    };
    // A live sequence of its own with unsaved data in another stage.
    LiveSequence.setIdentity("Before", 0, LiveSequence.getDate(), nullptr, 0);
    measure(1234);
    std::string nameWhileAsked;
    auto scripted = ui();
    // Records the live sequence's name at the moment the data dialog is asked. This shows
    // saveToTarget has already given it the passed title by then.
    scripted.saveSequenceData = [&](std::int64_t id, const std::string&) {
        nameWhileAsked = LiveSequence.getName();
        asked.push_back("data");
        if (dataAnswer != 1) return dataAnswer;
        return SaveSequenceOp(id, 0, 0, LiveSequence).run(JobDatabase::instance().getHandle(), 1);
    };
    SequenceCommands target(scripted);

    // Cancel in the data dialog: no row, and the live sequence as it was.
    dataAnswer = 2;
    EXPECT_EQ(target.saveToTarget(2, "DMM test data", copy), 0);
    EXPECT_EQ(nameWhileAsked, "DMM test data");
    EXPECT_EQ(rows("SELECT count(*) FROM T_SEQUENCE;"), "0");
    EXPECT_EQ(LiveSequence.getName(), "Before");
    EXPECT_EQ(LiveSequence.getTarget(), nullptr);
    EXPECT_EQ(measured(LiveSequence), 1234);
    // Stage 2 is empty again: the copied manual results were taken back out when the data dialog
    // was cancelled.
    EXPECT_TRUE(LiveSequence.stageAt(2).getDmm()->isEmpty());
    EXPECT_EQ(LiveSequence.isUnsaved(), 1);

    // Cancel in the name dialog: nothing asked further, nothing changed.
    asked.clear();
    // scripted is a copy held by value, so target keeps the original name dialog while the
    // temporary commands on the next line get this cancelling one.
    scripted.saveSequenceAs = [this](const SequenceRowArray&, std::string&) {
        asked.push_back("save as");
        return 2;
    };
    EXPECT_EQ(SequenceCommands(scripted).saveToTarget(2, "DMM test data", copy), 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"save as"}));
    EXPECT_EQ(LiveSequence.getName(), "Before");

    // Saved: the new stage and the other stage's data are stored together.
    dataAnswer = 1;
    // target still types "Survey" in the name dialog, and dataAnswer 1 now runs the real save.
    const std::int64_t id = target.saveToTarget(2, "DMM test data", copy);
    ASSERT_NE(id, 0);
    EXPECT_EQ(LiveSequence.getSequenceId(), id);
    EXPECT_EQ(LiveSequence.getName(), "Survey");
    EXPECT_EQ(LiveSequence.getTarget(), desk_);
    EXPECT_EQ(ShellSettings::instance().currentStage.get(), 2);
    EXPECT_EQ(rows("SELECT NAME FROM T_SEQUENCE;"), "Survey");
    EXPECT_EQ(rows("SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE VALUE_R = 4321 AND RANGE_R = 2;"), "1");
    EXPECT_EQ(rows("SELECT count(*) FROM T_DMM_SEQUENCE_I_DATA WHERE VALUE_IDC = 765;"), "1");
    // Stage 0's unsaved 1234 is stored in the same save as the copied stage.
    EXPECT_EQ(rows("SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE VALUE_VDC = 1234;"), "1");
    // ManualResults::global is shared, so its live DMM part is reset for later tests.
    manual.resetPart(ManualResults::Test::Dmm, ManualResults::Live);
}

TEST_F(SeqCommands, SaveAsKilledAnywhereLeavesNoSequenceOrTheWholeOne) {
    // Closed so that the pristine job file can be copied as it stands on disk.
    JobDatabase::instance().close();
    const std::string pristine = host("CF/seq.VRN");
    // The operator's Save as on a copy of the job: Desk's sequence with one measured value, the data
    // dialog answered (or the program stopped while it is open).
    const auto saveAs = [this](const std::string& file, bool stopInDialog) {
        return [this, file, stopInDialog] {
            if (JobDatabase::instance().open("\\CF\\" + file, 0, 0) != 1) ::_exit(3);
            CurrentTarget::instance().set(JobTree::instance().root()->getLocation(0)->findTargetByName("Desk"), 0);
            measure(1234);
            auto scripted = ui();
            if (stopInDialog)
                scripted.saveSequenceData = [](std::int64_t, const std::string&) {
                    ::kill(::getpid(), SIGKILL);
                    return 0;
                };
            SequenceCommands(scripted).saveSequenceAs();
        };
    };
    std::filesystem::copy_file(pristine, host("CF/count.VRN"));
    // The kill points below are spread over the total this unstopped save reports.
    const long total = kill_at_step::count(saveAs("count.VRN", false));
    ASSERT_GT(total, 100);

    int whole = 0, killed = 0;
    for (int point = -1; point <= 12; ++point) {
        // -1: stopped while the data dialog is open; 0..11: spread over the whole save; 12: not stopped.
        const long step = point < 0 || point == 12 ? 0 : 1 + total * point / 12;
        const std::string file = "k" + std::to_string(point + 1) + ".VRN";
        SCOPED_TRACE(file + " at step " + std::to_string(step) + " of " + std::to_string(total));
        std::filesystem::copy_file(pristine, host("CF/" + file));
        // There are 14 runs. Points -1 to 11 each end in a kill and point 12 does not, which gives
        // the expected 13.
        killed += kill_at_step::run(step, saveAs(file, point < 0));
        // The sequence table is made with the first sequence: without it there is none.
        std::string sequences = sqlite3Cli(host("CF/" + file), "SELECT count(*) FROM T_SEQUENCE;");
        // A table that was never made means no sequence was stored, so it counts as 0.
        if (sequences.find("no such table") != std::string::npos) sequences = "0";
        const std::string data =
            sqlite3Cli(host("CF/" + file), "SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE VALUE_VDC = 1234;");
        // A listed sequence must hold its data row, and an unlisted one must leave no such row; no
        // half-saved state is accepted.
        if (sequences == "1") {
            EXPECT_EQ(data, "1") << "a listed sequence holds its data";
            ++whole;
        } else {
            EXPECT_EQ(sequences, "0");
            EXPECT_NE(data, "1");
        }
        // Every copy must pass the integrity check, whichever step the save was killed at.
        EXPECT_EQ(sqlite3Cli(host("CF/" + file), "PRAGMA integrity_check;"), "ok");
    }
    EXPECT_EQ(killed, 13);
    EXPECT_GE(whole, 1) << "the save that was not stopped";
}
