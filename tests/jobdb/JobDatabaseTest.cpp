/*
 * Tests run the single JobDatabase instance end to end. Each one creates, opens and closes jobs on
 * files under the fixture's host root and runs insert, update and delete operations on the open
 * connection. It then reads the files back through sqlite3Cli, a separate client, to check the
 * schema, the rows and the integrity. Some tests fork children that die mid-write, are killed at
 * chosen steps, or are held partway through building an Export. These check that hot journals and
 * ".new-" build files leave either the old contents or a whole new file. The dialog maker, live
 * sequence reset and selection are static hooks, so TearDown resets them after every test; a test
 * that installs a sequence remover removes it itself.
 */
#include "jobdb/JobDatabase.h"

#include "core/model/CurrentLocation.h"
#include "core/model/EventIds.h"
#include "core/model/WireListTarget.h"
#include "core/model/WireMaskTarget.h"
#include "jobdb/DBUtility.h"
#include "jobdb/DeleteLocationOp.h"
#include "jobdb/DeleteTargetOp.h"
#include "jobdb/DeleteWireOp.h"
#include "jobdb/HeadlessProgressDialog.h"
#include "jobdb/InsertLocationOp.h"
#include "jobdb/InsertTargetOp.h"
#include "jobdb/InsertWireOp.h"
#include "jobdb/JobJournal.h"
#include "jobdb/JobTree.h"
#include "jobdb/LoadJobNoteOp.h"
#include "jobdb/ProgressDialogFactory.h"
#include "jobdb/RenameWireOp.h"
#include "jobdb/SaveJobNoteOp.h"
#include "jobdb/SaveJobTreeOp.h"
#include "jobdb/TargetSequenceRemover.h"
#include "jobdb/UpdateLocationOp.h"
#include "jobdb/UpdateTargetOp.h"

#include "tests/jobdb/KillAtStep.h"
#include "tests/jobdb/UiFixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace jobdb;

namespace {

class Job : public UiFixture {
protected:
    // The hooks and the selection a test sets go back to their defaults, whatever the test's end.
    void TearDown() override {
        // The hooks are cleared and the job closed even when an assertion ended the test early, so
        // the next test starts with no job open and no hook left over.
        JobDatabase::setLiveSequenceReset(nullptr);
        ProgressDialogFactory::setMaker(nullptr);
        CurrentLocation::instance().set(nullptr, 0);
        JobDatabase::instance().close();
        UiFixture::TearDown();
    }
    JobDatabase& job() { return JobDatabase::instance(); }
    // This is the open job's connection, and the operation tests run against it directly, so it is
    // only usable between a create or open and the next close.
    sqlite3* db() { return job().getHandle(); }

    // Building / Floor / Room (targets Phone: mask 0x0F, Panel: wires Red, Blue), Annex.
    void buildSample() {
        // The ids are out-parameters filled by each insert; `id` is reused for every target and
        // wire whose id no test needs. The result is 4 locations, 3 targets and 2 wires, the
        // counts that later tests check. Parent 0 means the top level.
        std::int64_t building = 0, floor = 0, room = 0, annex = 0, panel = 0, id = 0;
        // The second argument of run asks for a transaction when it is 1; the Probe test shows
        // autocommit off inside such a run.
        ASSERT_TRUE(InsertLocationOp(0, "Building", building).run(db(), 1));
        ASSERT_TRUE(InsertLocationOp(building, "Floor", floor).run(db(), 1));
        ASSERT_TRUE(InsertLocationOp(floor, "Room", room).run(db(), 1));
        ASSERT_TRUE(InsertLocationOp(0, "Annex", annex).run(db(), 1));
        ASSERT_TRUE(InsertTargetOp(room, "Phone", 0, 0x0F, id).run(db(), 1));
        ASSERT_TRUE(InsertTargetOp(room, "Panel", 1, 255, panel).run(db(), 1));
        // Both wires take panel as their parent, so Panel, with type 1, is the target that holds a
        // wire list.
        ASSERT_TRUE(InsertWireOp(panel, "Red", id).run(db(), 1));
        ASSERT_TRUE(InsertWireOp(panel, "Blue", id).run(db(), 1));
        ASSERT_TRUE(InsertTargetOp(annex, "Jack", 0, 0xFF, id).run(db(), 1));
        buildingId_ = building;
        annexId_ = annex;
        panelId_ = panel;
    }
    // The client returns text, so counts compare as strings such as "4".
    std::string count(const std::string& file, const char* table) {
        return sqlite3Cli(file, std::string("SELECT count(*) FROM ") + table + ";");
    }
    // A process dies mid-transaction on the file, leaving a hot journal beside it.
    void leaveHotJournal(const std::string& file) {
        // The child opens the file outside JobDatabase, begins a transaction and shrinks the cache
        // to one page. Deleting every location and inserting 2000 rows then spills changed pages
        // into the file before any commit, and SIGKILL ends the child with the journal still
        // beside the file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* db = DBUtility::open(file);
            DBUtility::begin(db);
            DBUtility::exec(db, "PRAGMA cache_size=1;");
            DBUtility::exec(db, "DELETE FROM T_LOCATIONS;");
            for (int i = 0; i < 2000; ++i)
                DBUtility::exec(db, "INSERT INTO T_LOCATIONS VALUES (?, ?);",
                                {std::int32_t{i}, sqlText("filler filler")});
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Callers rely on both facts: the child died by signal, not by a normal exit, and the
        // journal exists.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
    }
    std::int64_t buildingId_ = 0, annexId_ = 0, panelId_ = 0;
};

} // namespace

TEST_F(Job, CreateOpenCloseAndTheFileAsTheCommandLineToolSeesIt) {
    const std::string file = host("CF/a.VRN");
    // With a second argument of 0, create makes a new empty job and opens it. The root takes the
    // file's stem "a", and getPath keeps the backslash spelling the caller gave.
    ASSERT_EQ(job().create("\\CF\\a.VRN", 0), 1);
    EXPECT_TRUE(job().isOpen());
    EXPECT_EQ(job().getPath(), "\\CF\\a.VRN");
    EXPECT_EQ(JobTree::instance().root()->nameRef(), "a");
    buildSample();
    job().close();
    EXPECT_FALSE(job().isOpen());
    // Closing clears the path to an empty string.
    EXPECT_EQ(job().getPath(), "");

    // After close the file is checked from outside: the encoding, the version row 2002, the exact
    // table definitions, and the rows from buildSample printed one per line with fields joined by
    // ';'.
    EXPECT_EQ(sqlite3Cli(file, "PRAGMA encoding;"), "UTF-16le");
    EXPECT_EQ(sqlite3Cli(file, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(sqlite3Cli(file, "SELECT * FROM T_VERSION;"), "2002");
    EXPECT_EQ(sqlite3Cli(file, "SELECT sql FROM sqlite_master WHERE name='T_LOCATIONS';"),
              "CREATE TABLE T_LOCATIONS (P_LOCATION INTEGER NOT NULL, NAME TEXT NOT NULL, UNIQUE "
              "(P_LOCATION, NAME))");
    EXPECT_EQ(
        sqlite3Cli(file, "SELECT sql FROM sqlite_master WHERE name='T_TARGETS';"),
        "CREATE TABLE T_TARGETS (P_LOCATION INTEGER NOT NULL, NAME TEXT NOT NULL, TYPE INTEGER NOT NULL, "
        "AVAIL_WIRES INTEGER NOT NULL, UNIQUE (P_LOCATION, NAME))");
    EXPECT_EQ(sqlite3Cli(file, "SELECT sql FROM sqlite_master WHERE name='T_WIRES';"),
              "CREATE TABLE T_WIRES (P_TARGET INTEGER NOT NULL, NAME TEXT NOT NULL, DESCRIPTION TEXT, UNIQUE "
              "(P_TARGET, NAME))");
    EXPECT_EQ(sqlite3Cli(file, "SELECT NAME, TYPE, AVAIL_WIRES FROM T_TARGETS ORDER BY NAME;"),
              "Jack;0;255\nPanel;1;255\nPhone;0;15");
    EXPECT_EQ(count(file, "T_LOCATIONS"), "4");
    EXPECT_EQ(count(file, "T_WIRES"), "2");

    // Opening again under another spelling of the path loads the same tree.
    ASSERT_EQ(job().open("/CF/a.VRN", 0, 0), 1);
    // Annex sorts before Building, so index 0 is Annex, and index 1 followed by 0 and 0 walks
    // Building, Floor, Room.
    LocationNode* root = JobTree::instance().root();
    ASSERT_EQ(root->getLocationCount(), 2);
    EXPECT_EQ(root->getLocation(0)->nameRef(), "Annex");
    LocationNode* room = root->getLocation(1)->getLocation(0)->getLocation(0);
    ASSERT_NE(room, nullptr);
    auto* panel = dynamic_cast<WireListTarget*>(room->findTargetByName("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWireCount(), 2);
    // Phone is the type-0 target, and its mask of 0x0F comes back from the file unchanged.
    EXPECT_EQ(dynamic_cast<WireMaskTarget*>(room->findTargetByName("Phone"))->getAvailableWires(), 0x0F);

    // Opening the open job again closes it first and loads it afresh; observers hear both.
    struct Counter : Observer {
        // Counts every JobDatabase notification whatever its argument.
        int calls = 0;
        void update(std::int32_t) override { ++calls; }
    } counter;
    job().attach(&counter, EventId::JobDatabase, 0);
    // reset records that open called the live sequence reset hook.
    bool reset = false;
    JobDatabase::setLiveSequenceReset([&] { reset = true; });
    EXPECT_EQ(job().open("\\CF\\A.vrn", 0, 0), 1); // never leaves the counter attached past its scope
    EXPECT_EQ(counter.calls, 3) << "closed first, the close step of the open (nothing open), opened";
    EXPECT_TRUE(reset);
    EXPECT_EQ(JobTree::instance().root()->getLocationCount(), 2);
    job().close();
    job().close();
    // Each of the two closes notifies, the second with nothing open, so 3 + 2 = 5.
    EXPECT_EQ(counter.calls, 5) << "close with no job open still notifies";
    // The counter lives on this stack frame and the singleton outlives it, so it is detached
    // before the scope ends.
    job().detach(&counter);
}

// The operator sees one "Accessing Database" dialog while a job opens, its version check and tree read
// together on a worker, never on the thread that asked for the open; the tree is whole after it.
TEST_F(Job, OpeningAJobIsOneDialogWithItsReadOffTheCallersThread) {
    ASSERT_EQ(job().create("\\CF\\one.VRN", 0), 1);
    buildSample();
    job().close();
    // Records the thread that reports success; the test takes that as the thread where the open's
    // read ran.
    struct Counted : HeadlessProgressDialog {
        std::thread::id* workerThread = nullptr;
        void onSuccess() override {
            *workerThread = std::this_thread::get_id();
            HeadlessProgressDialog::onSuccess();
        }
    };
    int dialogs = 0;
    std::thread::id workerThread;
    // Only AccessingDatabase dialogs are counted, but every kind gets a Counted, so a success from
    // any kind records its thread.
    ProgressDialogFactory::setMaker([&](ProgressKind kind) {
        dialogs += kind == ProgressKind::AccessingDatabase;
        auto dialog = std::make_unique<Counted>();
        dialog->workerThread = &workerThread;
        return dialog;
    });
    ASSERT_EQ(job().open("\\CF\\one.VRN", 0, 0), 1);
    ProgressDialogFactory::setMaker(nullptr);
    EXPECT_EQ(dialogs, 1);
    // A non-default id shows that onSuccess ran at all, and the next check shows it ran on a
    // thread other than this one.
    EXPECT_NE(workerThread, std::thread::id{});
    EXPECT_NE(workerThread, std::this_thread::get_id());
    LocationNode* root = JobTree::instance().root();
    EXPECT_EQ(root->nameRef(), "one");
    ASSERT_EQ(root->getLocationCount(), 2);
    auto* panel = dynamic_cast<WireListTarget*>(
        root->getLocation(1)->getLocation(0)->getLocation(0)->findTargetByName("Panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWireCount(), 2);
}

TEST_F(Job, NoteRenameMoveAndDeleteKeepTheRestOfTheFile) {
    ASSERT_EQ(job().create("\\CF\\b.VRN", 0), 1);
    buildSample();
    const std::string file = host("CF/b.VRN");
    // A note containing single quotes round-trips, so the note text is not pasted into SQL.
    ASSERT_TRUE(SaveJobNoteOp("note with 'quotes'").run(db(), 1));
    std::string note;
    ASSERT_TRUE(LoadJobNoteOp(note).run(db(), 0));
    EXPECT_EQ(note, "note with 'quotes'");

    // Here the arguments are the new parent, the new name and the row to change. Annex moves under
    // Building, so deleting Building later also removes Annex's target Jack.
    ASSERT_TRUE(UpdateLocationOp(buildingId_, "Annex moved", annexId_).run(db(), 1));
    EXPECT_EQ(sqlite3Cli(file, "SELECT P_LOCATION FROM T_LOCATIONS WHERE NAME='Annex moved';"),
              std::to_string(buildingId_));
    // The wire is added, renamed and removed again; only the 2 original wires and 3 targets may
    // remain.
    std::int64_t wire = 0;
    ASSERT_TRUE(InsertWireOp(panelId_, "Green", wire).run(db(), 1));
    ASSERT_TRUE(RenameWireOp("Yellow", wire).run(db(), 1));
    ASSERT_TRUE(DeleteWireOp(wire).run(db(), 1));
    EXPECT_EQ(count(file, "T_WIRES"), "2") << "the other wires and the target stay";
    EXPECT_EQ(count(file, "T_TARGETS"), "3");

    // Deleting the building (three levels deep, with Annex now inside) removes it all; a target
    // delete asks the sequence remover first, while the target row still exists.
    std::vector<std::int64_t> askedFor;
    // The remover records each target id. It returns true, letting the delete go on, only when a
    // separate client can still read the file at that moment and a connection was passed.
    TargetSequenceRemover::install([&](sqlite3* d, CancelSource*, std::int64_t target) {
        askedFor.push_back(target);
        return sqlite3Cli(file, "SELECT 1;") == "1" && d != nullptr;
    });
    ASSERT_EQ(DeleteLocationOp(buildingId_).run(db(), 1), 1);
    TargetSequenceRemover::install(nullptr);
    // The three targets are Phone and Panel in Room and Jack in the moved Annex, all below
    // Building.
    EXPECT_EQ(askedFor.size(), 3u);
    EXPECT_EQ(count(file, "T_LOCATIONS"), "0");
    EXPECT_EQ(count(file, "T_TARGETS"), "0");
    EXPECT_EQ(count(file, "T_WIRES"), "0");
    // Both deletes return 0 for id 0.
    EXPECT_EQ(DeleteLocationOp(0).run(db(), 1), 0) << "id 0 is the top of the tree, never a row";
    EXPECT_EQ(DeleteTargetOp(0).run(db(), 1), 0);
}

TEST_F(Job, WritesAreAllOrNothingAndReadsOpenNoTransaction) {
    ASSERT_EQ(job().create("\\CF\\c.VRN", 0), 1);
    buildSample();
    const std::string file = host("CF/c.VRN");
    // Snapshot of every location row with its rowid; it is compared after each failed delete.
    const std::string before =
        sqlite3Cli(file, "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY ROWID;");

    // A delete whose later statement fails (the sequence remover refuses) leaves no trace.
    TargetSequenceRemover::install([](sqlite3*, CancelSource*, std::int64_t) { return false; });
    // The remover refuses, the delete returns 0, and the rows still match the snapshot, so the
    // steps already done in that delete were rolled back.
    EXPECT_EQ(DeleteLocationOp(buildingId_).run(db(), 1), 0);
    TargetSequenceRemover::install(nullptr);
    EXPECT_EQ(sqlite3Cli(file, "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY ROWID;"), before);

    // A cancel part-way through a delete changes nothing either.
    struct CancelAfter : DeleteLocationOp {
        using DeleteLocationOp::DeleteLocationOp;
        int calls = 0;
        // Returns false for the first four checks and true from the fifth on, so the delete is
        // cancelled after it has begun.
        bool shouldStop(std::uint32_t) override { return ++calls > 4; }
    } cancelled(buildingId_);
    EXPECT_EQ(cancelled.run(db(), 1), 0);
    // More than four calls shows that the cancel point was reached, not skipped.
    EXPECT_GT(cancelled.calls, 4);
    EXPECT_EQ(sqlite3Cli(file, "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY ROWID;"), before);

    struct Probe : DBOperation {
        int autocommit = -1;
        // The comma expression stores the autocommit flag and returns 1; a flag of 1 means no
        // transaction is open inside doWork.
        int doWork() override { return autocommit = sqlite3_get_autocommit(db_), 1; }
    } read, write;
    ASSERT_EQ(read.run(db(), 0), 1);
    EXPECT_EQ(read.autocommit, 1) << "a read issues no BEGIN";
    ASSERT_EQ(write.run(db(), 1), 1);
    EXPECT_EQ(write.autocommit, 0);
    // A null connection makes both run and runSync return 0.
    EXPECT_EQ(Probe().run(nullptr, 1), 0);
    EXPECT_EQ(Probe().runSync(nullptr, 1), 0);
}

TEST_F(Job, OperationFromAWorkerThreadAndOneAtATimePerConnection) {
    ASSERT_EQ(job().create("\\CF\\d.VRN", 0), 1);
    // While one operation runs, a second one on the same connection (as a key handled by the modal
    // loop could start) is refused at once instead of interleaving its statements.
    struct Outer : DBOperation {
        // Stays -1 unless doWork ran.
        int inner = -1;
        int doWork() override {
            std::int64_t id = 0;
            // This run uses the same connection while the outer run is still under way; the test
            // expects 0, a refusal.
            inner = InsertLocationOp(0, "inner", id).run(db_, 1);
            return 1;
        }
    } outer;
    std::atomic<int> result{-1};
    std::thread caller([&] { result = outer.run(db(), 1); }); // a worker's run waits for the UI thread
    // The UI loop has to be pumped here, or the worker's run would keep waiting and result would
    // stay -1 until the pump's limit of 5000 runs out.
    ASSERT_TRUE(loop_.pumpUntil([&] { return result != -1; }, 5000));
    caller.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(outer.inner, 0);
    std::int64_t id = 0;
    // Once the outer run has ended, runSync on the worker thread inserts through the same
    // connection and fills a positive id.
    EXPECT_EQ(InsertLocationOp(0, "second", id).runSync(db(), 1, DBOperation::SyncThread::Worker), 1);
    EXPECT_GT(id, 0);
}

// The dialog can end before the work does (closed from elsewhere, or its send released at shut-down);
// the caller destroys the operation as soon as run returns, so run returns only once the work has ended.
TEST_F(Job, RunReturnsOnlyOnceTheWorkHasEndedWhenTheDialogEndsFirst) {
    ASSERT_EQ(job().create("\\CF\\e.VRN", 0), 1);
    // Its runModal starts the worker and returns at once, with 2 when the start succeeded, and it
    // never calls onSuccess. So run sees a dialog that ended without a success while the work may
    // still be going.
    struct EndsAtOnce : ProgressDialogBase {
        WorkerThread* worker = nullptr;
        void setWorker(WorkerThread* w) override { worker = w; }
        void onSuccess() override {}
        void onFailure() override {}
        int runModal() override { return worker->start(nullptr, 0, 3000) ? 2 : 0; }
    };
    ProgressDialogFactory::setMaker([](ProgressKind) { return std::make_unique<EndsAtOnce>(); });
    struct Slow : DBOperation {
        std::atomic<int>* state = nullptr; // 1 in the work, 2 once it ended
        int doWork() override {
            state->store(1);
            // The work checks shouldStop up to 200 times, which keeps it running after the dialog
            // has already returned.
            for (int i = 0; i < 200 && !shouldStop(5); ++i) {
            }
            state->store(2);
            return 1;
        }
    };
    // Both with and without a transaction.
    for (int useTransaction : {0, 1}) {
        std::atomic<int> state{0};
        {
            // op is destroyed at the closing brace, right after run returns; a state other than 2
            // at that point would mean the work outlived its operation.
            Slow op;
            op.state = &state;
            EXPECT_EQ(op.run(db(), useTransaction), 0) << "the dialog ended without a success";
            EXPECT_EQ(state.load(), 2) << "run returned before the work had ended";
        }
    }
    ProgressDialogFactory::setMaker(nullptr);
    std::int64_t id = 0;
    // A later insert succeeds, so the slow runs released the connection.
    EXPECT_EQ(InsertLocationOp(0, "after", id).run(db(), 1), 1) << "the connection is free again";
}

TEST_F(Job, ExportWritesTheTreeAndLeavesTheOpenJobAlone) {
    ASSERT_EQ(job().create("\\CF\\src.VRN", 0), 1);
    buildSample();
    ASSERT_EQ(job().open("\\CF\\src.VRN", 0, 0), 1);
    LocationNode* selected = JobTree::instance().root()->getLocation(0);
    CurrentLocation::instance().set(selected, 0);

    // With 1, create exports the open job's tree into a new file. The open job's path, the
    // selection and the node pointers in its tree all stay the same.
    ASSERT_EQ(job().create("\\CF\\out.VRN", 1), 1);
    EXPECT_EQ(job().getPath(), "\\CF\\src.VRN");
    EXPECT_EQ(CurrentLocation::instance().get(), selected);
    EXPECT_EQ(JobTree::instance().root()->getLocation(0), selected);
    const std::string out = host("CF/out.VRN");
    EXPECT_EQ(sqlite3Cli(out, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;"),
              "T_LOCATIONS\nT_TARGETS\nT_VERSION\nT_WIRES");
    EXPECT_EQ(sqlite3Cli(out, "SELECT NAME, TYPE, AVAIL_WIRES FROM T_TARGETS ORDER BY NAME;"),
              "Jack;0;255\nPanel;1;255\nPhone;0;15");
    // The two top-level rows are Building and Annex.
    EXPECT_EQ(sqlite3Cli(out, "SELECT count(*) FROM T_LOCATIONS WHERE P_LOCATION=0;"), "2");
    EXPECT_EQ(sqlite3Cli(out, "PRAGMA integrity_check;"), "ok");

    // Export or New Job onto the open job's own file, under any name that reaches it, is refused.
    ASSERT_EQ(::link(host("CF/src.VRN").c_str(), host("CF/alias.VRN").c_str()), 0);
    const std::string before = sqlite3Cli(host("CF/src.VRN"), "SELECT count(*) FROM T_LOCATIONS;");
    // Three refusals follow: Export through the link, Export under a case-changed spelling, and
    // New Job onto the open path. After them the job is still open and its row count has not
    // changed.
    EXPECT_EQ(job().create("\\CF\\alias.VRN", 1), 0);
    EXPECT_EQ(job().create("\\cf\\SRC.vrn", 1), 0) << "another spelling of the same file";
    EXPECT_EQ(job().create("\\CF\\src.VRN", 0), 0);
    EXPECT_TRUE(job().isOpen());
    EXPECT_EQ(sqlite3Cli(host("CF/src.VRN"), "SELECT count(*) FROM T_LOCATIONS;"), before);
}

TEST_F(Job, CreateReplacesAnOldFileOnlyWhenComplete) {
    ASSERT_EQ(job().create("\\CF\\e.VRN", 0), 1);
    buildSample();
    job().close();
    // Create over the earlier file leaves an empty job: no locations and one version row.
    ASSERT_EQ(job().create("\\CF\\e.VRN", 0), 1) << "create over an existing file replaces it";
    EXPECT_EQ(JobTree::instance().root()->getLocationCount(), 0);
    EXPECT_EQ(count(host("CF/e.VRN"), "T_VERSION"), "1");
    job().close();
    std::filesystem::create_directories(host("CF/folder.VRN"));
    // A directory at the path makes create fail.
    EXPECT_EQ(job().create("\\CF\\folder.VRN", 0), 0);
    // An empty path and a file that does not exist both fail to open.
    EXPECT_EQ(job().open("", 0, 0), 0);
    EXPECT_EQ(job().open("\\CF\\missing.VRN", 0, 0), 0);
    // No name containing ".new-" may remain after these creates, whether they succeeded or failed.
    for (const auto& entry : std::filesystem::directory_iterator(host("CF")))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos)
            << "a temporary file stayed";
}

TEST_F(Job, AnExportKilledAnywhereLeavesNothingTheNextExportIntoTheFolderKeeps) {
    ASSERT_EQ(job().create("\\CF\\src.VRN", 0), 1);
    buildSample();
    ASSERT_EQ(job().open("\\CF\\src.VRN", 0, 0), 1);
    // Counts the directory entries whose names contain ".new-", the mark of a build file or its
    // journal.
    const auto leftovers = [this] {
        int found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(host("CF")))
            found += entry.path().filename().string().find(".new-") != std::string::npos;
        return found;
    };
    const std::string out = host("CF/out.VRN");
    int leftBehind = 0, killed = 0;
    // The steps range from the first to one far beyond the others. The killed count takes what
    // kill_at_step::run returns for each step.
    for (const long step : {1L, 30L, 90L, 180L, 270L, 360L, 100000L}) {
        SCOPED_TRACE(step);
        killed += kill_at_step::run(step, [] { JobDatabase::instance().create("\\CF\\out.VRN", 1); });
        const int found = leftovers();
        EXPECT_LE(found, 2) << "what one killed export left (its file and journal), never more";
        leftBehind += found > 0;
        // Any out.VRN present after a kill holds all 4 locations, never a partial tree.
        if (std::filesystem::exists(out)) {
            EXPECT_EQ(count(out, "T_LOCATIONS"), "4") << "a whole export or none";
        }
    }
    EXPECT_GT(leftBehind, 0) << "the kills came while the export was under way";
    EXPECT_GE(killed, 5) << "kills spread over the whole export";
    // A ".new-" file that no export made. After a successful export it is the only leftover, so
    // the export removed the killed exports' leftovers and spared it.
    std::ofstream(host("CF/.keep.new-file")) << "not an export's";
    ASSERT_EQ(job().create("\\CF\\out.VRN", 1), 1);
    EXPECT_EQ(leftovers(), 1) << "only the file that is no export's stays";
    EXPECT_EQ(sqlite3Cli(out, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(count(out, "T_LOCATIONS"), "4");
}

namespace held_build {

// The build of a new job in a child process, held at its first statement on the build file: the child
// tells `ready` and waits for a byte on `go`.
int ready = -1, go = -1;
// Only the first progress callback blocks; every later one returns at once.
bool held = false;

// Progress handler; returning 0 lets the statement go on after the parent writes to `go`.
int onStep(void*) {
    if (held) return 0;
    held = true;
    const char c = 1;
    char answer = 0;
    (void)!::write(ready, &c, 1);
    (void)!::read(go, &answer, 1);
    return 0;
}

// Registered as an auto-extension in the child, so it runs for each connection the child opens.
// Only the build file, whose name contains ".new-", gets the handler, and an interval of 1 makes
// it fire at the first step.
int onOpen(sqlite3* db, const char**, const void*) {
    const char* file = sqlite3_db_filename(db, "main");
    if (file && std::string(file).find(".new-") != std::string::npos)
        sqlite3_progress_handler(db, 1, onStep, nullptr);
    return SQLITE_OK;
}

} // namespace held_build

// Another program's start-up sweeps the root while an Export here builds its new job: the build file,
// and the journal beside it, are held by the build and stay; the Export completes.
TEST_F(Job, AnExportGoingOnInAnotherProcessKeepsItsBuildFileThroughASweep) {
    ASSERT_EQ(job().create("\\CF\\src.VRN", 0), 1);
    buildSample();
    ASSERT_EQ(job().open("\\CF\\src.VRN", 0, 0), 1);
    int readyPipe[2], goPipe[2];
    ASSERT_EQ(::pipe(readyPipe), 0);
    ASSERT_EQ(::pipe(goPipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        held_build::ready = readyPipe[1];
        held_build::go = goPipe[0];
        // Registered only in the forked child; the parent's connections are untouched.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(held_build::onOpen));
        ::_exit(JobDatabase::instance().create("\\CF\\out.VRN", 1) == 1 ? 0 : 1);
    }
    ::close(readyPipe[1]);
    ::close(goPipe[0]);
    char c = 0;
    // This blocks until the child is held inside its first statement on the build file.
    ASSERT_EQ(::read(readyPipe[0], &c, 1), 1) << "the build never began";
    std::vector<std::string> building;
    for (const auto& entry : std::filesystem::directory_iterator(host("CF")))
        if (JobJournal::isBuildFile(entry.path().filename().string())) building.push_back(entry.path());
    ASSERT_FALSE(building.empty());
    // The sweep runs over the parent of CF and must remove nothing while the build is held, and
    // each build file found before it must still exist.
    EXPECT_EQ(JobJournal::removeLeftoversBelow(std::filesystem::path(host("CF")).parent_path().string()), 0);
    for (const std::string& file : building)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // Releases the child so its create can finish.
    ASSERT_EQ(::write(goPipe[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(readyPipe[0]);
    ::close(goPipe[1]);
    // Exit status 0 means the child's create returned 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the Export failed";
    EXPECT_EQ(count(host("CF/out.VRN"), "T_LOCATIONS"), "4");
}

TEST_F(Job, BadFilesGiveNoOpenJob) {
    // The three bad files are plain text, an empty file, and a database with no T_VERSION table.
    std::ofstream(host("CF/text.VRN")) << "this is not a database, just some text of some length........";
    std::ofstream(host("CF/empty.VRN"));
    {
        sqlite3* other = DBUtility::open(host("CF/noversion.VRN"));
        ASSERT_TRUE(DBUtility::exec(other, "CREATE TABLE T_LOCATIONS (P_LOCATION INTEGER, NAME TEXT);"));
        DBUtility::close(other);
    }
    ASSERT_EQ(job().create("\\CF\\good.VRN", 0), 1);
    for (const char* path : {"\\CF\\text.VRN", "\\CF\\empty.VRN", "\\CF\\noversion.VRN"}) {
        // Each bad open returns 0 and leaves the earlier job open under its old path.
        EXPECT_EQ(job().open(path, 0, 0), 0) << path;
        EXPECT_TRUE(job().isOpen()) << "the job open before stays open";
        EXPECT_EQ(job().getPath(), "\\CF\\good.VRN");
    }
    // A tree load that fails fails the open and leaves no job open.
    {
        // This file has version 2002, but its T_LOCATIONS lacks the NAME column, so it passes the
        // version check and fails the tree read. Unlike the earlier bad files, that leaves no job
        // open at all.
        sqlite3* other = DBUtility::open(host("CF/badtree.VRN"));
        ASSERT_TRUE(DBUtility::exec(other, "CREATE TABLE T_VERSION (VERSION INTEGER);"));
        ASSERT_TRUE(DBUtility::exec(other, "INSERT INTO T_VERSION VALUES (2002);"));
        ASSERT_TRUE(DBUtility::exec(other, "CREATE TABLE T_LOCATIONS (P_LOCATION INTEGER);"));
        DBUtility::close(other);
    }
    EXPECT_EQ(job().open("\\CF\\badtree.VRN", 0, 0), 0);
    EXPECT_FALSE(job().isOpen());
}

TEST_F(Job, AProcessKilledWhileWritingLeavesThePreviousContents) {
    ASSERT_EQ(job().create("\\CF\\k.VRN", 0), 1);
    buildSample();
    job().close();
    const std::string file = host("CF/k.VRN");
    const std::string before =
        sqlite3Cli(file, "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY ROWID;");
    leaveHotJournal(file);
    // Opening through JobDatabase meets the hot journal; afterwards the rows equal the snapshot
    // taken before the killed transaction, and the file passes the integrity check.
    ASSERT_EQ(job().open("\\CF\\k.VRN", 0, 0), 1);
    EXPECT_EQ(sqlite3Cli(file, "SELECT ROWID, P_LOCATION, NAME FROM T_LOCATIONS ORDER BY ROWID;"), before);
    EXPECT_EQ(sqlite3Cli(file, "PRAGMA integrity_check;"), "ok");
}

TEST_F(Job, NewJobAndExportOverAFileWithAHotJournalGiveASoundNewFile) {
    // 0 runs New Job and 1 runs Export over the same file with a hot journal beside it.
    for (const int copyTree : {0, 1}) {
        SCOPED_TRACE(copyTree ? "Export" : "New Job");
        ASSERT_EQ(job().create("\\CF\\src.VRN", 0), 1);
        buildSample();
        job().close();
        ASSERT_EQ(job().create("\\CF\\hot.VRN", 0), 1);
        buildSample();
        job().close();
        const std::string file = host("CF/hot.VRN");
        leaveHotJournal(file);
        // Export copies the open job's tree, so src.VRN must be open before the create.
        if (copyTree) {
            ASSERT_EQ(job().open("\\CF\\src.VRN", 0, 0), 1);
        }

        ASSERT_EQ(job().create("\\CF\\hot.VRN", copyTree), 1);
        job().close();
        // The new file has no journal beside it and exactly one version row. New Job leaves only
        // T_VERSION, while Export also carries the 4 locations.
        EXPECT_FALSE(std::filesystem::exists(file + "-journal")) << "no old journal beside the new file";
        EXPECT_EQ(sqlite3Cli(file, "PRAGMA integrity_check;"), "ok");
        EXPECT_EQ(count(file, "T_VERSION"), "1");
        if (copyTree)
            EXPECT_EQ(count(file, "T_LOCATIONS"), "4");
        else
            EXPECT_EQ(sqlite3Cli(file, "SELECT name FROM sqlite_master WHERE type='table';"), "T_VERSION");
        ASSERT_EQ(job().open("\\CF\\hot.VRN", 0, 0), 1);
        // Reopening shows 2 top-level locations for Export and none for New Job.
        EXPECT_EQ(JobTree::instance().root()->getLocationCount(), copyTree ? 2 : 0);
        job().close();
    }
}
