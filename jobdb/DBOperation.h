#pragma once
// One read or write of a database, run on a worker thread under the modal "Accessing Database"
// progress dialog. A caller builds the operation on its stack, calls run(db, useTransaction) and reads
// the outputs when run gave 1. Writes run inside "BEGIN;" / "COMMIT;" (or "ROLLBACK;"), reads without;
// inside a transaction the caller already holds, a write is a savepoint of it.
//
// One operation at a time per connection: the modal loop still dispatches messages, so a second
// operation started meanwhile on the same connection is refused rather than interleaved.

#include "core/model/ProgressTask.h"
#include "core/model/ThreadProxy.h"
#include "jobdb/ProgressDialogFactory.h"

#include <atomic>
#include <cstdint>
#include <memory>

struct sqlite3;

namespace jobdb {

class DBOperation : public ProgressTask, public StopCheck {
public:
    DBOperation();
    ~DBOperation() override;

    // Where the synchronous runner runs the work.
    enum class SyncThread { Caller, Worker };

    bool shouldStop(std::uint32_t timeoutMs) override;
    // Null db: 0 at once, nothing shown. Otherwise shows the progress dialog through the main window;
    // 1 only when the dialog ended with 1.
    virtual int run(sqlite3* db, int useTransaction);
    // The same work and transaction rule without a dialog (tests, and callers that already run on a
    // worker of their own). 1 on success.
    int runSync(sqlite3* db, int useTransaction, SyncThread where = SyncThread::Caller);

    // On the worker: BEGIN, doWork, then COMMIT (ROLLBACK when that fails) or ROLLBACK.
    virtual int runInTransaction();
    int runTask(std::uintptr_t param) override;
    ProgressDialogBase* progressDialog() override;

    sqlite3* database() const { return db_; }

protected:
    // The operation's body; the operation itself is the cancel source of every table function.
    virtual int doWork() = 0;
    sqlite3* db_ = nullptr;
    int useTransaction_ = 0;

private:
    bool claim(sqlite3* db);
    void release(sqlite3* db);

    std::unique_ptr<ProgressDialogBase> dialog_;
    std::atomic<bool> syncRun_{false};
};

} // namespace jobdb
