// The job commands against a device root of the test's own, with the operator's answers scripted.

#include "shell/JobCommands.h"

#include "core/model/ActiveTestKind.h"
#include "core/model/CurrentTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/DBUtility.h"
#include "jobdb/JobDatabase.h"
#include "jobdb/SequenceGlobals.h"
#include "platform/base/Utf16.h"
#include "ui/ShellSettings.h"

#include "tests/jobdb/UiFixture.h"

#include <deque>
#include <fstream>

using jobdb::JobDatabase;
using Mode = JobCommands::Mode;

namespace {

// Scripts every operator-facing hook of JobCommands::Ui with lambdas that record their calls, so a
// test checks what a command asked for and what it left behind.
class Commands : public UiFixture {
protected:
    // One browser call: the mode asked for and the root index the command passed in.
    struct Browse {
        Mode mode;
        int root;
    };
    // Queued browser results, each a result code and a chosen path, taken front first. When the
    // queue is empty the browser returns 2, which the tests use as a cancel.
    std::deque<std::pair<int, std::string>> answers; // browser results
    std::vector<Browse> browsed;
    std::vector<std::string> messages;
    // What the unsaved-sequence prompt answers: 1 goes on, 2 cancels the close.
    int promptAnswer = 1;
    int prompts = 0;
    std::vector<int> screenCodes;
    std::vector<std::pair<int, std::intptr_t>> posted;
    std::string typedNote;
    // The command's remembered browse roots, held by reference: index 0 is used for jobs and index
    // 1 for update packages.
    std::array<int, 2> roots{1, 1};

    JobCommands::Ui ui() {
        JobCommands::Ui ui;
        ui.browse = [this](Mode mode, int& root, std::string& path) {
            browsed.push_back({mode, root});
            // Because the browser always sets the root to 0, a test can see whether the command
            // writes the root back even when the browser is cancelled.
            root = 0; // the operator switched to CF, whatever the result
            if (answers.empty()) return 2;
            auto [result, chosen] = answers.front();
            answers.pop_front();
            path = chosen;
            return result;
        };
        ui.message = [this](const std::string& text) { messages.push_back(text); };
        ui.saveSequencePrompt = [this] {
            ++prompts;
            return promptAnswer;
        };
        ui.editNotes = [this](std::string& note) {
            note = typedNote;
            return 1;
        };
        ui.screenCommand = [this](int code) { screenCodes.push_back(code); };
        ui.postCommand = [this](int id, std::intptr_t l) { posted.emplace_back(id, l); };
        return ui;
    }
    // The job database, the test-running flag and the active test kind outlive one test, so they
    // are reset here.
    void TearDown() override {
        JobDatabase::instance().close();
        ShellSettings::instance().testRunning.set(0, 0);
        ActiveTestKind.set(0, 0);
        UiFixture::TearDown();
    }
};

} // namespace

TEST_F(Commands, NewJobMakesAJobTheSqliteToolReadsAndRemembersTheRoot) {
    JobCommands commands(ui(), roots);
    answers.push_back({1, "\\CF\\site1.VRN"});
    commands.newJob();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(JobDatabase::instance().getPath(), "\\CF\\site1.VRN");
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0].mode, Mode::NewJob);
    EXPECT_EQ(browsed[0].root, 1);
    EXPECT_EQ(roots[0], 0);
    EXPECT_EQ(roots[1], 1);
    const std::string file = host("CF/site1.VRN");
    // The new job is checked with the sqlite3 command-line tool: the encoding must be UTF-16le and
    // T_VERSION must hold 2002.
    EXPECT_EQ(sqlite3Cli(file, "PRAGMA encoding;"), "UTF-16le");
    EXPECT_NE(sqlite3Cli(file, "SELECT * FROM T_VERSION;").find("2002"), std::string::npos);

    // A cancelled browser keeps the open job and still remembers the root.
    roots[0] = 1;
    // No answer is queued, so the browser returns 2 (cancelled), yet roots[0] still goes from 1
    // back to 0.
    commands.openJob();
    EXPECT_EQ(roots[0], 0);
    EXPECT_EQ(JobDatabase::instance().getPath(), "\\CF\\site1.VRN");
}

TEST_F(Commands, NoMediumSaysSoWithoutAPrompt) {
    // With both the CF and USB folders gone, each of the five commands gives one "No storage
    // medium." message before any browser or prompt is shown.
    std::filesystem::remove_all(host("CF"));
    std::filesystem::remove_all(host("USB"));
    JobCommands commands(ui(), roots);
    for (int id : {JobCommands::kNewJob, JobCommands::kOpenJob, JobCommands::kExportJob, JobCommands::kUpdate,
                   JobCommands::kOpenPcap})
        commands.dispatch(id);
    EXPECT_EQ(messages, std::vector<std::string>(5, "No storage medium."));
    EXPECT_TRUE(browsed.empty());
    EXPECT_EQ(prompts, 0);
}

TEST_F(Commands, ExportIsRefusedOntoTheOpenJobAndCopiesTheTreeElsewhere) {
    JobCommands commands(ui(), roots);
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.newJob();
    ASSERT_TRUE(JobDatabase::instance().isOpen());
    const std::string file = host("CF/a.VRN");
    const std::string before = sqlite3Cli(file, "SELECT count(*) FROM sqlite_master;");

    // Onto the open job, in another spelling: refused, the open job untouched.
    answers.push_back({1, "\\cf\\A.vrn"});
    commands.exportJob();
    EXPECT_EQ(messages, std::vector<std::string>{"Error creating job database."});
    EXPECT_EQ(JobDatabase::instance().getPath(), "\\CF\\a.VRN");
    EXPECT_EQ(sqlite3Cli(file, "SELECT count(*) FROM sqlite_master;"), before);

    // Elsewhere, over a confirmed existing file: a job file replaces it, the open job stays.
    { std::ofstream(host("USB/b.VRN")) << "old"; }
    answers.push_back({1, "\\USB\\b.VRN"});
    commands.exportJob();
    // The message count stays at one, so replacing the existing b.VRN added no error.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(JobDatabase::instance().getPath(), "\\CF\\a.VRN");
    EXPECT_EQ(sqlite3Cli(host("USB/b.VRN"), "PRAGMA encoding;"), "UTF-16le");
}

TEST_F(Commands, CloseAndOpenFollowTheSequencePromptAndTheTestState) {
    JobCommands commands(ui(), roots);
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.newJob();
    WireMaskTarget target("Desk", 0xFF, 7);
    jobdb::LiveSequence.setIdentity("seq", 0, {}, &target, 0);
    jobdb::LiveSequence.getStageOnHook()->getDmm()->setUnsaved(1, 0);
    jobdb::LiveSequence.refreshFlags(0);
    ASSERT_TRUE(jobdb::LiveSequence.isUnsaved());
    // Answering 2 cancels the close, so the job stays open after one prompt.
    promptAnswer = 2;
    commands.closeJob();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(JobDatabase::instance().isOpen()); // Cancel keeps the job open

    promptAnswer = 1;
    // While a test runs, openJob shows no browser (browsed stays at one) and closeJob leaves the
    // job open. The unused answer is then cleared so it cannot feed a later browse.
    ShellSettings::instance().testRunning.set(1, 0);
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.openJob(); // never while a test runs
    commands.closeJob();
    EXPECT_EQ(browsed.size(), 1u);
    EXPECT_TRUE(JobDatabase::instance().isOpen());
    ShellSettings::instance().testRunning.set(0, 0);
    answers.clear();

    // The sequence is still unsaved, so the close prompts a second time, and the answer 1 lets it
    // close.
    commands.closeJob();
    EXPECT_FALSE(JobDatabase::instance().isOpen());
    EXPECT_EQ(prompts, 2);
    jobdb::LiveSequence.resetIdentity();

    answers.push_back({1, "\\CF\\missing.VRN"});
    commands.openJob();
    EXPECT_EQ(messages, std::vector<std::string>{"Error opening job database."});
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.openJob();
    EXPECT_EQ(JobDatabase::instance().getPath(), "\\CF\\a.VRN");
}

TEST_F(Commands, NotesAreStoredButTheAccessCodeNeverIs) {
    JobCommands commands(ui(), roots);
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.newJob();
    typedNote = "it's a 'quoted' note";
    commands.jobNotes();
    const std::string file = host("CF/a.VRN");
    EXPECT_EQ(sqlite3Cli(file, "SELECT count(*) FROM T_JOB_NOTE;"), "1");

    // The access code is stored in the registry as UTF-16 bytes with value type 1, under the key
    // the commands read.
    const auto code = plat::Utf16::toBytes("SECRET", true);
    ASSERT_EQ(registry_->createKey(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL"), plat::ERROR_SUCCESS);
    ASSERT_EQ(registry_->setValue(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ShellAccessCode", 1,
                                  code.data(), code.size()),
              plat::ERROR_SUCCESS);
    typedNote = "SECRET";
    commands.jobNotes();
    // Typing the access code as the note posts Layout2 with kExitMarker and stores nothing, so the
    // dump contains no trace of the code.
    EXPECT_EQ(posted, (std::vector<std::pair<int, std::intptr_t>>{{cmd::Layout2, cmd::kExitMarker}}));
    const std::string dump = sqlite3Cli(file, "SELECT * FROM T_JOB_NOTE;");
    EXPECT_EQ(dump.find("SECRET"), std::string::npos);
    EXPECT_TRUE(messages.empty());
}

TEST_F(Commands, ANoteTheJobDoesNotTakeIsReportedAndStaysInTheDialog) {
    answers.push_back({1, "\\CF\\a.VRN"});
    JobCommands(ui(), roots).newJob();
    typedNote = "first";
    JobCommands(ui(), roots).jobNotes();
    // From now on the file refuses every change of the note, as a full or read-only medium would.
    sqlite3* db = JobDatabase::instance().getHandle();
    // Triggers that raise ABORT make every insert, update or delete on T_JOB_NOTE fail from here
    // on.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"})
        ASSERT_TRUE(jobdb::DBUtility::exec(db, std::string("CREATE TRIGGER refuse_") + change + " BEFORE " + change +
                                            " ON T_JOB_NOTE BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    auto scripted = ui();
    std::vector<std::string> shown;
    // The editor is shown twice: first with the stored "first", then with the rejected text handed
    // back. The second time it returns 2, so the command stops retrying; the table still holds one
    // note.
    scripted.editNotes = [&](std::string& note) {
        shown.push_back(note);
        if (shown.size() > 1) return 2; // the operator gives up
        note = "typed at length";
        return 1;
    };
    JobCommands(scripted, roots).jobNotes();
    EXPECT_EQ(messages, (std::vector<std::string>{"The note could not be written to the job."}));
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "typed at length"})) << "the typed note comes back";
    EXPECT_EQ(sqlite3Cli(host("CF/a.VRN"), "SELECT count(*) FROM T_JOB_NOTE;"), "1");
}

TEST_F(Commands, SaveAndRecallReachTheScreenOnlyForManualKindsWithAJob) {
    JobCommands commands(ui(), roots);
    ActiveTestKind.set(6, 0);
    commands.saveData(); // no job
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.newJob();
    // With a job open, kinds 7, 9, 0 and 12 reach no screen, nor does kind 6 without a job; only
    // kind 6 with a job sends kScreenSave and then kScreenRecall.
    for (int kind : {7, 9, 0, 12}) {
        ActiveTestKind.set(static_cast<std::uint8_t>(kind), 0);
        commands.saveData();
    }
    EXPECT_TRUE(screenCodes.empty());
    ActiveTestKind.set(6, 0);
    commands.saveData();
    commands.recallData();
    EXPECT_EQ(screenCodes, (std::vector<int>{JobCommands::kScreenSave, JobCommands::kScreenRecall}));
}

TEST_F(Commands, SaveToTargetChecksTheKindAndTheTarget) {
    std::vector<std::pair<int, int>> handed;
    auto withSeam = ui();
    withSeam.saveToTarget = [&](int stage, int kind, const std::string&) {
        handed.emplace_back(stage, kind);
        return 1;
    };
    JobCommands commands(withSeam, roots);
    answers.push_back({1, "\\CF\\a.VRN"});
    commands.newJob();
    ActiveTestKind.set(7, 0);
    // Kind 7 with kSaveToOnHook + 2 only sets saveStage to 2: no message, and nothing is handed to
    // saveToTarget.
    commands.dispatch(JobCommands::kSaveToOnHook + 2);
    EXPECT_EQ(ShellSettings::instance().saveStage.get(), 2);
    EXPECT_TRUE(messages.empty());
    ActiveTestKind.set(6, 0);
    CurrentTarget::instance().set(nullptr, 0);
    commands.saveToTarget(1);
    EXPECT_EQ(messages, std::vector<std::string>{"No open Location / Target."});
    WireMaskTarget target("Desk", 0xFF, 9);
    CurrentTarget::instance().set(&target, 0);
    commands.saveToTarget(1);
    ActiveTestKind.set(4, 0);
    commands.saveToTarget(3);
    CurrentTarget::instance().set(nullptr, 0);
    // Only kind 6 with a target set reaches the saveToTarget hook, as (stage 1, kind 6). No target
    // gives the "No open Location / Target." message, and kind 4 gives the RF Antenna refusal.
    EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{1, 6}}));
    EXPECT_EQ(messages.back(), "RF Antenna test data cannot be saved to a target.");
}

TEST_F(Commands, UpdatePokesTheEepromOnlyForTheFullInstallPackage) {
    int pokes = 0, installs = 0, rebuilds = 0, powerOffs = 0;
    bool restart = false;
    auto withBoards = ui();
    // The comma expression counts the poke and then reports success.
    withBoards.invalidateAnalogEeprom = [&] { return ++pokes, true; };
    withBoards.install = [&](const std::string&, bool& r) {
        ++installs;
        r = restart;
        return 1;
    };
    withBoards.rebuildPhoneSystems = [&] { ++rebuilds; };
    withBoards.restartPrompt = [] { return 1; };
    withBoards.powerOff = [&] { ++powerOffs; };
    JobCommands commands(withBoards, roots);
    answers.push_back({1, "\\USB\\other.FIX"});
    commands.update();
    EXPECT_EQ(browsed.back().mode, Mode::OpenUpdate);
    // The update browse uses roots[1], which now holds the 0 the browser wrote.
    EXPECT_EQ(roots[1], 0);
    answers.push_back({1, "\\usb\\full_install_090220_fe.fix"});
    restart = true;
    commands.update();
    // Only the second package, the full-install name, pokes the EEPROM, even though it is given in
    // lower case; both packages are installed. After the restart request, the phone systems are
    // rebuilt and the power-off runs, each once.
    EXPECT_EQ(pokes, 1);
    EXPECT_EQ(installs, 2);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(powerOffs, 1);
}
