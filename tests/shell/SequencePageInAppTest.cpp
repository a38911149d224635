// A survey as the operator works it in the running application against the simulator in this process:
// the Sequence page opened, its DMM button starting the sequence DMM screen of the selected stage, a
// run over all 28 pairs, then Save as, Save (three times), Open, Delete and Clear from the page's
// buttons with the dialogs answered by script. The job file's rows are counted with the sqlite3 tool.

#include "tests/jobdb/UiFixture.h"
#include "tests/shell/AppOnSimulator.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentLocation.h"
#include "core/model/CurrentTarget.h"
#include "core/startup/Device.h"
#include "jobdb/DevicePaths.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/JobTree.h"
#include "jobdb/ManualResults.h"
#include "jobdb/SequenceGlobals.h"
#include "jobdb/TargetMappingModel.h"
#include "passes/dmm/DmmPass.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/ScriptedModalRunner.h"
#include "platform/gui/Surface.h"
#include "screens/panels/PanelSequence.h"
#include "shell/commands/CommandIds.h"
#include "screens/sequence/dialogs/DlgClearSequenceData.h"
#include "screens/sequence/dialogs/DlgOpenSequence.h"
#include "screens/sequence/dialogs/DlgSaveSequenceData.h"
#include "screens/sequence/dmm/DlgSeqDMM.h"
#include "ui/DlgProgress.h"
#include "ui/ShellSettings.h"

#include <deque>

namespace {

// The sqlite3 tool, as the job tests call it.
struct Sqlite3Tool : UiFixture {
    using UiFixture::sqlite3Cli;
};

// Answers the operator's dialogs in the order given; the database's progress dialogs run as they are.
class OperatorScript : public plat::ScriptedModalRunner {
public:
    // Answers are used first in, first out, one for each dialog that is not a progress dialog.
    void answer(Step step) { answers_.push_back(std::move(step)); }
    // Progress dialogs get the runner's own loop, so they never use up an operator answer even
    // when a save shows them between the name and data dialogs. With the queue empty nothing is
    // pushed and the base runner deals with the dialog; the page test checks unscripted() is 0 at
    // its end.
    int run(plat::Dialog& dialog) override {
        if (dynamic_cast<DlgProgress*>(&dialog)) {
            push(runLoop());
        } else if (!answers_.empty()) {
            push(std::move(answers_.front()));
            answers_.pop_front();
        }
        return ScriptedModalRunner::run(dialog);
    }

private:
    std::deque<Step> answers_;
};

class SequencePageInApp : public AppOnSimulator {
protected:
    void SetUp() override {
        AppOnSimulator::SetUp();
        if (HasFatalFailure()) return;
        // Stage 0 is selected so that the DMM button opens the sequence screen in stage 0, as the
        // test expects.
        ShellSettings::instance().selectedStage.set(0, 0);
        DmmPass::setWaitDivisor(30);
    }
    void TearDown() override {
        AppOnSimulator::TearDown();
        DmmPass::setWaitDivisor(1);
        // The live sequence's identity and data are global and are reset so the next test starts
        // with an unnamed, empty sequence.
        jobdb::LiveSequence.resetIdentity();
        jobdb::LiveSequence.clear(0);
    }
    // One number from the sqlite3 tool.
    std::string rows(const std::string& sql) { return Sqlite3Tool::sqlite3Cli(jobFile, sql); }
    // The counts of sequences, DMM stage rows and DMM pair rows in the job file.
    std::string counts() {
        // The three counts come back joined by ';', as in "1;5;140".
        return rows("SELECT (SELECT count(*) FROM T_SEQUENCE), (SELECT count(*) FROM T_DMM_SEQUENCE), "
                    "(SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA)");
    }
    // A tap on a window of the page, as the operator's finger makes it.
    static void tap(plat::Window& w) {
        // A down and up at (3, 3), which lies inside the button, form the tap.
        w.onLButtonDown({3, 3});
        w.onLButtonUp({3, 3});
    }
    void press(PanelSequence& page, int id) {
        page.sendMessage(plat::WM_COMMAND, plat::makeWParam(id, plat::BN_CLICKED), 0);
    }
    // Saves the screen once the next dialog is up, so each one is seen.
    static void shot(const std::string& name) {
        // Pumps 50 ms so that the dialog just opened is drawn before the screen is saved.
        guitest::pumpFor(50);
        EXPECT_TRUE(plat::Surface::savePng(guitest::outPath(name)));
    }

    // The job file's host path; each test sets it right after creating the job, and rows() reads
    // from it.
    std::string jobFile;
};

} // namespace

TEST_F(SequencePageInApp, ASurveyRunSavedReopenedAndDeletedFromThePage) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    OperatorScript script;

    // A job with the target Lobby / Desk, current.
    ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\survey.VRN", 0), 1);
    // The host path lets the sqlite3 tool read the same file that the device path names.
    ASSERT_TRUE(jobdb::DevicePaths::toHost("\\CF\\survey.VRN", jobFile));
    jobdb::TargetMappingModel mapping(jobdb::JobTree::instance().root(), jobdb::JobDatabase::instance().getHandle());
    LocationNode* lobby = mapping.addLocation(jobdb::JobTree::instance().root(), "Lobby");
    JobTreeNode* desk = mapping.addTarget(lobby, "Desk", false, 0xFF);
    ASSERT_TRUE(desk && desk->getRowId() != 0);
    CurrentLocation::instance().set(lobby, 1);
    CurrentTarget::instance().set(desk, 1);

    // The page lists the five stages; its DMM button opens the sequence DMM screen in On-hook.
    main.sendMessage(plat::WM_APP_SHOW, 0, 227);
    guitest::pumpFor(50);
    auto* page = dynamic_cast<PanelSequence*>(main.currentPanel());
    ASSERT_NE(page, nullptr);
    for (int s = 0; s < 5; ++s) EXPECT_TRUE(page->stageButton(s).isVisible()) << s;
    EXPECT_TRUE(page->saveAsButton().isEnabled());
    // Save stays disabled until the live sequence has been stored once.
    EXPECT_FALSE(page->saveButton().isEnabled());
    shot("app_sequence_page.png");
    tap(page->bar(0).button(TestResultButton::Dmm));
    ASSERT_TRUE(guitest::pumpUntil([&] { return main.currentScreen()->getName() == "Seq_DMM"; }, 5000));
    EXPECT_EQ(ShellSettings::instance().currentStage.get(), 0);
    auto& screen = dynamic_cast<DlgSeqDMM&>(main.screen(ScreenCatalogue::SeqDmm));
    guitest::pumpFor(100);

    // A run over all 28 pairs.
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgSeqDMM::kAll, plat::BN_CLICKED), 0);
    screen.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgSeqDMM::kStartStopId, plat::BN_CLICKED), 0);
    ASSERT_NE(ShellSettings::instance().testRunning.get(), 0);
    EXPECT_FALSE(page->openButton().isEnabled()) << "no sequence command while the run goes on";
    // Pumps 1.5 s so that the screen is captured partway through the run.
    guitest::pumpFor(1500);
    shot("app_sequence_dmm_running.png");
    ASSERT_TRUE(guitest::pumpUntil([&] { return ShellSettings::instance().testRunning.get() == 0; }, 120000));
    EXPECT_EQ(page->bar(0).button(TestResultButton::Dmm).state(), 2) << "measured, not yet saved";
    shot("app_sequence_dmm_after.png");

    // Save as ...: the name, then the whole sequence, whose header names the sequence just named.
    script.answer([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgOpenSequence::kDialogId);
        shot("app_save_as.png");
        d.item(DlgOpenSequence::kNameId)->setWindowText("Survey");
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    // Used for Save as and for each Save: it checks that the header ends with the sequence's name
    // and chooses the whole sequence, not just the test data.
    const auto saveAll = [&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgSaveSequenceData::kDialogId);
        EXPECT_TRUE(d.item(DlgSaveSequenceData::kHeaderId)->windowText().ends_with("Sequence   \tSurvey"))
            << d.item(DlgSaveSequenceData::kHeaderId)->windowText();
        d.checkRadioButton(DlgSaveSequenceData::kTestData, DlgSaveSequenceData::kSequenceData,
                           DlgSaveSequenceData::kSequenceData);
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    };
    script.answer(saveAll);
    press(*page, 1375);
    ASSERT_TRUE(guitest::pumpUntil([&] { return jobdb::LiveSequence.getSequenceId() != 0; }, 10000));
    EXPECT_EQ(jobdb::LiveSequence.getName(), "Survey");
    // Five stage rows times 28 pair rows give the 140 data rows.
    EXPECT_EQ(counts(), "1;5;140") << "one sequence, a stage row per stage, a data row per pair";
    EXPECT_EQ(page->bar(0).button(TestResultButton::Dmm).state(), 0);
    EXPECT_TRUE(page->saveButton().isEnabled());

    // Save, three times: the rows are replaced, never added.
    for (int i = 0; i < 3; ++i) {
        bool seen = false;
        // The answer captures i and seen by reference. Waiting for seen before the loop goes on
        // keeps both alive until the answer has run.
        script.answer([&](plat::Dialog& d) {
            seen = true;
            if (i == 0) shot("app_save_data.png");
            return saveAll(d);
        });
        press(*page, 1374);
        ASSERT_TRUE(guitest::pumpUntil([&] { return seen; }, 10000));
    }
    guitest::pumpFor(100);
    EXPECT_EQ(counts(), "1;5;140");
    // Kept so the reopened sequence's id can be compared with the stored row.
    const std::string stored = rows("SELECT ROWID FROM T_SEQUENCE");

    // Open: the stored sequence replaces the live one.
    jobdb::LiveSequence.resetIdentity();
    jobdb::LiveSequence.clear(1);
    bool opened = false;
    script.answer([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgOpenSequence::kDialogId);
        auto* list = dynamic_cast<plat::ReportList*>(d.item(DlgOpenSequence::kListId));
        EXPECT_EQ(list->getItemCount(), 1);
        // Column 2 of the list shows the target's name.
        EXPECT_EQ(list->getItemText(0, 2), "Desk");
        list->setSelectedRow(0);
        shot("app_open_sequence.png");
        opened = true;
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    press(*page, 1373);
    ASSERT_TRUE(guitest::pumpUntil([&] { return jobdb::LiveSequence.getSequenceId() != 0; }, 10000));
    EXPECT_TRUE(opened);
    EXPECT_EQ(std::to_string(jobdb::LiveSequence.getSequenceId()), stored);
    EXPECT_FALSE(jobdb::LiveSequence.stageAt(0).getDmm()->isEmpty());
    EXPECT_EQ(page->bar(0).button(TestResultButton::Dmm).state(), 0);

    // Delete from the open dialog: every row of the sequence goes, the live sequence is unstored.
    bool deleted = false;
    // Inside the open dialog's answer, a second answer is queued for the question that the Delete
    // button raises. The queue is empty by then, so the question receives it. IDCANCEL then closes
    // the open dialog without opening anything.
    script.answer([&](plat::Dialog& d) {
        auto* list = dynamic_cast<plat::ReportList*>(d.item(DlgOpenSequence::kListId));
        list->setSelectedRow(0);
        script.answer([&](plat::Dialog&) {
            shot("app_delete_question.png");
            return plat::IDOK;
        });
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(DlgOpenSequence::kDeleteId, plat::BN_CLICKED), 0);
        // An empty list after Delete shows that the row left the dialog as well as the file.
        deleted = list->getItemCount() == 0;
        return plat::IDCANCEL;
    });
    press(*page, 1373);
    ASSERT_TRUE(guitest::pumpUntil([&] { return deleted; }, 10000));
    guitest::pumpFor(100);
    // Delete removes the stage rows and data rows along with the sequence.
    EXPECT_EQ(counts(), "0;0;0");
    EXPECT_EQ(jobdb::LiveSequence.getSequenceId(), 0);
    EXPECT_FALSE(page->saveButton().isEnabled());

    // Clear: the sequence's data in memory.
    bool cleared = false;
    script.answer([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgClearSequenceData::kDialogId);
        shot("app_clear.png");
        d.checkRadioButton(DlgClearSequenceData::kTestData, DlgClearSequenceData::kSequenceData,
                           DlgClearSequenceData::kSequenceData);
        cleared = true;
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    press(*page, 131);
    ASSERT_TRUE(guitest::pumpUntil([&] { return cleared; }, 10000));
    guitest::pumpFor(50);
    EXPECT_TRUE(jobdb::LiveSequence.isEmpty());
    // After Clear the DMM button goes back to state 1, unlike the 0 it showed once saved.
    EXPECT_EQ(page->bar(0).button(TestResultButton::Dmm).state(), 1);
    // Every dialog in the run was answered by script.
    EXPECT_EQ(script.unscripted(), 0);

    EXPECT_TRUE(main.requestExit());
    app.exitInstance();
}

TEST_F(SequencePageInApp, SaveDataToATargetStoresTheManualDmmRunInTheChosenStage) {
    ASSERT_TRUE(startToMainScreen()) << startup.getLog();
    MainScreen& main = app.frame()->mainScreen();
    OperatorScript script;
    ASSERT_EQ(jobdb::JobDatabase::instance().create("\\CF\\drop.VRN", 0), 1);
    ASSERT_TRUE(jobdb::DevicePaths::toHost("\\CF\\drop.VRN", jobFile));
    jobdb::TargetMappingModel mapping(jobdb::JobTree::instance().root(), jobdb::JobDatabase::instance().getHandle());
    LocationNode* closet = mapping.addLocation(jobdb::JobTree::instance().root(), "Closet");
    JobTreeNode* drop = mapping.addTarget(closet, "Drop 4", false, 0xFF);
    ASSERT_TRUE(drop && drop->getRowId() != 0);
    CurrentLocation::instance().set(closet, 1);
    CurrentTarget::instance().set(drop, 1);

    // The manual DMM screen's results, as its run left them.
    jobdb::ManualResults::global().write(jobdb::ManualResults::Live, [](jobdb::ManualResults::Parts& p) {
        p.dmm.pairs[0][jobdb::ManualResults::Vdc] = {0x00, 1, 4800};
        p.dmm.pairs[27][jobdb::ManualResults::Cap] = {0x00, 3, 2222};
    });
    // ActiveTestKind is global and is set back to 0 at the end of the test.
    ActiveTestKind.set(6, 1);
    script.answer([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgOpenSequence::kDialogId);
        EXPECT_EQ(jobdb::LiveSequence.getName(), "") << "the live sequence is untouched until the name is given";
        shot("app_save_to_target_name.png");
        d.item(DlgOpenSequence::kNameId)->setWindowText("Drop survey");
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    script.answer([&](plat::Dialog& d) {
        EXPECT_EQ(d.templateId(), DlgSaveSequenceData::kDialogId);
        EXPECT_TRUE(
            d.item(DlgSaveSequenceData::kHeaderId)->windowText().ends_with("Sequence   \tDrop survey"))
            << d.item(DlgSaveSequenceData::kHeaderId)->windowText();
        d.checkRadioButton(DlgSaveSequenceData::kTestData, DlgSaveSequenceData::kSequenceData,
                           DlgSaveSequenceData::kSequenceData);
        d.sendMessage(plat::WM_COMMAND, plat::makeWParam(plat::IDOK, plat::BN_CLICKED), 0);
        return d.result();
    });
    // The command alone drives the whole save; the two queued answers take the name dialog first
    // and then the data dialog.
    main.sendMessage(plat::WM_COMMAND, static_cast<plat::WParam>(cmd::SaveToDisconnected), 0);
    ASSERT_TRUE(guitest::pumpUntil([&] { return jobdb::LiveSequence.getSequenceId() != 0; }, 10000));
    EXPECT_EQ(jobdb::LiveSequence.getName(), "Drop survey");
    // The save switches the current stage to 2, the stage that receives the manual run.
    EXPECT_EQ(ShellSettings::instance().currentStage.get(), 2);
    EXPECT_EQ(rows("SELECT NAME FROM T_SEQUENCE"), "Drop survey");
    EXPECT_EQ(rows("SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE VALUE_VDC = 4800 AND RANGE_VDC = 1"), "1");
    EXPECT_EQ(rows("SELECT count(*) FROM T_DMM_SEQUENCE_VCR_DATA WHERE VALUE_C = 2222 AND RANGE_C = 3"), "1");
    ActiveTestKind.set(0, 0);
    // The manual results are global, so their live DMM part is reset here.
    jobdb::ManualResults::global().resetPart(jobdb::ManualResults::Test::Dmm, jobdb::ManualResults::Live);
}
