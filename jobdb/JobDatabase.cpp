#include "jobdb/JobDatabase.h"

#include "jobdb/DBUtility.h"
#include "jobdb/DevicePaths.h"
#include "jobdb/JobJournal.h"
#include "jobdb/JobTree.h"
#include "jobdb/OpenJobOp.h"
#include "jobdb/SaveJobTreeOp.h"
#include "jobdb/SetSchemaVersionOp.h"
#include "jobdb/VersionTable.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DebugOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace jobdb {

namespace fs = std::filesystem;

namespace {

std::mutex resetMutex;
std::function<void()>& liveSequenceReset() {
    static std::function<void()> reset;
    return reset;
}

// Two host paths name the same file: compared as files (device and inode), so that different
// spellings of one file on case-insensitive media still match.
bool sameHostFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ec1, ec2;
    const fs::path ca = fs::weakly_canonical(a, ec1);
    const fs::path cb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

// An empty file beside the target, for a new job to be built in; empty on failure. What an earlier
// New Job or Export into the same folder left when it was cut short goes first. The file is held
// (`held`, closed by the caller once the build is moved or removed and SQLite has let go of it), so
// that a sweep in another program passes it by.
std::string makeTempBeside(const std::string& hostPath, int& held) {
    JobJournal::removeBuildLeftovers(fs::path(hostPath).parent_path().string());
    std::string pattern = JobJournal::buildPattern(hostPath);
    held = plat::AtomicFile::createHeld(pattern);
    if (held < 0) return {};
    ::fchmod(held, 0644); // as a job file made in place would be
    return pattern;
}

// Before a new file takes the place of an old one, whatever journal the old one left is dealt with:
// a hot journal is first rolled back into the old file, so the old job stays whole should the
// replacement then fail; any journal still there is removed. A stale journal beside the new file
// would otherwise be played into it and leave it malformed.
bool settleCompanions(const std::string& hostPath) {
    if (!JobJournal::present(hostPath)) return true;
    JobJournal::settle(hostPath);
    return JobJournal::removeCompanions(hostPath);
}

void removeDatabaseFiles(const std::string& hostPath) {
    std::error_code ec;
    fs::remove(hostPath, ec);
    fs::remove(hostPath + "-journal", ec);
}

} // namespace

JobDatabase::JobDatabase() {
    JobTree::instance();
}

JobDatabase::~JobDatabase() {
    if (handle_) DBUtility::close(handle_);
}

JobDatabase& JobDatabase::instance() {
    static JobDatabase job;
    return job;
}

sqlite3* JobDatabase::getHandle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

std::string JobDatabase::getPath() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::string JobDatabase::getNote() const {
    std::lock_guard lock(mutex_);
    return note_;
}

void JobDatabase::setNote(std::string note) {
    std::lock_guard lock(mutex_);
    note_ = std::move(note);
}

void JobDatabase::setLiveSequenceReset(std::function<void()> reset) {
    std::lock_guard lock(resetMutex);
    liveSequenceReset() = std::move(reset);
}

void JobDatabase::close() {
    JobTree::instance().clear();
    std::function<void()> reset;
    {
        std::lock_guard lock(resetMutex);
        reset = liveSequenceReset();
    }
    if (reset) reset();
    {
        std::lock_guard lock(mutex_);
        if (handle_) DBUtility::close(handle_);
        handle_ = nullptr;
        noteLoaded_ = 0;
        note_.clear();
        path_.clear();
        hostPath_.clear();
    }
    notify(0);
}

void JobDatabase::adopt(sqlite3* db, std::string_view path) {
    std::string host;
    DevicePaths::toHost(path, host);
    std::lock_guard lock(mutex_);
    handle_ = db;
    path_ = path;
    hostPath_ = host;
}

int JobDatabase::takeOver(sqlite3* db, std::string_view path, const std::function<int()>& fillTree) {
    JobTree::instance().clear();
    close();
    adopt(db, path);
    notify(0);
    if (!fillTree()) {
        // A tree that did not load is not an open job: leave none rather than an empty tree over a
        // full file.
        plat::logAlways("JobDatabase::open", "the job tree did not load; job closed");
        close();
        return 0;
    }
    return 1;
}

int JobDatabase::openExisting(std::string_view path, const std::string& hostPath) {
    std::int32_t version = 0;
    LocationRowArray locations;
    TargetRowArray targets;
    WireRowArray wires;
    bool treeRead = false;
    bool isJob = false;
    {
        // The reads go through a connection of their own that no other code ever sees: made here, used
        // by the read's worker while this thread waits in the dialog, closed here after run, which
        // returns only once the worker's body has ended and been joined. One thread at a time by
        // construction, so it goes without SQLite's lock in every call (some 790,000 at 140k rows),
        // which a process of several threads pays in atomic instructions. The job's connection, which
        // any thread may use, is opened after it, serialized as ever.
        sqlite3* reader = DBUtility::openForOneThreadAtATime(hostPath);
        if (!reader) return 0;
        OpenJobOp read(version, locations, targets, wires);
        treeRead = read.run(reader, 0) == 1;
        isJob = read.versionRead();
        DBUtility::close(reader);
    }
    // Not a job: the job open before stays open.
    if (!isJob) return 0;
    // The file just read, opened the same way: should it have gone meanwhile, nothing is made in its place.
    sqlite3* db = DBUtility::openExisting(hostPath);
    if (!db) return 0;
    return takeOver(db, path, [&] {
        JobTree& tree = JobTree::instance();
        tree.root()->setName(JobTree::jobName(path));
        if (!treeRead) return 0;
        tree.build(locations, targets, wires);
        return 1;
    });
}

int JobDatabase::makeNew(const std::string& hostPath, int copyTree, bool& keepOpen) {
    keepOpen = false;
    // Built beside the old file and moved over it only when complete: a failed or cancelled New
    // Job or Export leaves the old file as it was and no half-made file behind.
    int held = -1;
    const std::string temp = makeTempBeside(hostPath, held);
    // Closed last: closing another descriptor of the file while SQLite has it open would drop SQLite's
    // own locks on it.
    struct Release {
        int fd;
        ~Release() {
            if (fd >= 0) ::close(fd);
        }
    } release{held};
    if (temp.empty()) {
        plat::debugf("JobDatabase::open", "cannot make a new file beside %s", hostPath.c_str());
        return 0;
    }
    sqlite3* db = DBUtility::open(temp);
    // The version and, for an Export, the tables and the tree go in as one transaction.
    bool ok = db != nullptr && DBUtility::begin(db);
    if (ok) {
        SetSchemaVersionOp version(kSchemaVersion);
        ok = version.run(db, 0) == 1;
    }
    if (ok && copyTree) {
        SaveJobTreeOp save(JobTree::instance().root());
        ok = save.run(db, 0) == 1;
    }
    if (db) ok = ok ? DBUtility::commit(db) : (DBUtility::rollback(db), false);
    DBUtility::close(db);
    std::error_code ec;
    if (ok) ok = settleCompanions(hostPath);
    if (ok) {
        fs::rename(temp, hostPath, ec);
        ok = !ec;
    }
    if (!ok) {
        removeDatabaseFiles(temp);
        return 0;
    }
    keepOpen = !copyTree;
    return 1;
}

int JobDatabase::open(std::string_view path, int create, int copyTree) {
    if (path.empty()) return 0;
    std::string hostPath;
    if (!DevicePaths::toHost(path, hostPath)) return 0;
    std::string openHostPath;
    {
        std::lock_guard lock(mutex_);
        openHostPath = handle_ ? hostPath_ : std::string();
    }
    if (sameHostFile(hostPath, openHostPath)) {
        if (create) {
            // Making a new file (or exporting) onto the open job would destroy the job it came from.
            plat::logAlways("JobDatabase::create", "refused: %.*s is the open job",
                            static_cast<int>(path.size()), path.data());
            return 0;
        }
        close();
    }

    std::error_code ec;
    const fs::file_status status = fs::status(hostPath, ec);
    const bool exists = fs::exists(status);
    // Only a plain file is a job, or is replaced by one: a folder, a FIFO (whose read would wait for a
    // writer) or a device is refused before anything opens it.
    if (exists && !fs::is_regular_file(status)) {
        plat::debugf("JobDatabase::open", "%s is not a plain file", hostPath.c_str());
        return 0;
    }
    if (!exists && !create) return 0;

    if (!create) return openExisting(path, hostPath);
    bool keepOpen = false;
    if (!makeNew(hostPath, copyTree, keepOpen)) return 0;
    if (!keepOpen) return 1; // Export: the new file is complete, the open job stays as it was
    sqlite3* db = DBUtility::openExisting(hostPath);
    if (!db) return 0;
    return takeOver(db, path, [] { return JobTree::instance().load(); });
}

} // namespace jobdb
