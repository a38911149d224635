#include "jobdb/DBOperation.h"

#include "jobdb/DBUtility.h"
#include "jobdb/StatementCache.h"
#include "platform/base/DebugOutput.h"

#include <mutex>
#include <set>

namespace jobdb {

namespace {

std::mutex& busyMutex() {
    static std::mutex m;
    return m;
}
std::set<sqlite3*>& busyConnections() {
    static std::set<sqlite3*> s;
    return s;
}

} // namespace

DBOperation::DBOperation() = default;

DBOperation::~DBOperation() {
    // The worker may still be inside the body: stop it before the members it uses go.
    worker().stop(WorkerThread::kDestructorWaitMs);
}

bool DBOperation::shouldStop(std::uint32_t timeoutMs) {
    // The synchronous runner on the caller's thread has no worker whose stop event means anything.
    if (syncRun_ && !worker().bodyRunning()) return false;
    return ProgressTask::shouldStop(timeoutMs);
}

bool DBOperation::claim(sqlite3* db) {
    std::lock_guard lock(busyMutex());
    if (!busyConnections().insert(db).second) {
        plat::debugf("DBOperation::run", "connection busy with another operation; refused");
        return false;
    }
    return true;
}

void DBOperation::release(sqlite3* db) {
    std::lock_guard lock(busyMutex());
    busyConnections().erase(db);
}

int DBOperation::run(sqlite3* db, int useTransaction) {
    if (!db) return 0;
    if (!claim(db)) return 0;
    db_ = db;
    useTransaction_ = useTransaction;
    syncRun_ = false;
    const int result = post();
    release(db);
    return result;
}

int DBOperation::runSync(sqlite3* db, int useTransaction, SyncThread where) {
    if (!db) return 0;
    if (!claim(db)) return 0;
    db_ = db;
    useTransaction_ = useTransaction;
    syncRun_ = true;
    int result = 0;
    if (where == SyncThread::Caller) {
        result = runInTransaction();
    } else {
        std::atomic<int> outcome{0};
        struct Body : ThreadProxy {
            DBOperation* op;
            std::atomic<int>* out;
            void proxyThreadProc(std::uintptr_t) override { *out = op->runInTransaction(); }
        } body;
        body.op = this;
        body.out = &outcome;
        if (worker().start(&body, 0, WorkerThread::kDestructorWaitMs)) {
            worker().waitDone(plat::kInfinite);
            worker().stop(WorkerThread::kDestructorWaitMs);
            result = outcome;
        }
        worker().setTarget(this, 0);
    }
    syncRun_ = false;
    release(db);
    return result;
}

int DBOperation::runInTransaction() {
    // Inside a transaction its caller holds open, an operation is a savepoint of it: a failure undoes
    // the operation's own writes, and what it wrote reaches the file only with the caller's commit.
    const bool nested = useTransaction_ && DBUtility::inTransaction(db_);
    if (useTransaction_ && !(nested ? DBUtility::savepoint(db_) : DBUtility::begin(db_))) return 0;
    int ok = 0;
    {
        // The body's statements are prepared once each, however many rows it reads or writes.
        StatementCache statements(db_);
        ok = doWork();
    }
    if (!useTransaction_) return ok ? 1 : 0;
    if (ok && (nested ? DBUtility::release(db_) : DBUtility::commit(db_))) return 1;
    if (nested) DBUtility::rollbackToSavepoint(db_);
    else DBUtility::rollback(db_);
    return 0;
}

int DBOperation::runTask(std::uintptr_t) {
    return runInTransaction();
}

ProgressDialogBase* DBOperation::progressDialog() {
    if (!dialog_) dialog_ = ProgressDialogFactory::make(ProgressKind::AccessingDatabase);
    return dialog_.get();
}

} // namespace jobdb
