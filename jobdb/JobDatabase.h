#pragma once
// The one open job: a ".VRN" SQLite file on "\CF" or "\USB" holding the location, target and wire
// tree, the job note, the manual runs and the sequence data. Every job operation takes its handle
// from here. Observers hear event 0 whenever a job is opened or closed.

#include "core/model/Observable.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;

namespace jobdb {

class JobDatabase : public Observable {
public:
    JobDatabase();
    ~JobDatabase() override;
    static JobDatabase& instance();

    sqlite3* getHandle() const;
    bool isOpen() const { return getHandle() != nullptr; }
    // The open job's device path; empty when none is open.
    std::string getPath() const;

    // Opens an existing job (create 0) or makes a new one (create 1; copyTree 1 writes the current
    // tree into the new file, closes it and leaves the open job as it was). 1 on success.
    int open(std::string_view path, int create, int copyTree);
    int create(std::string_view path, int copyTree) { return open(path, 1, copyTree); }
    // Clears the tree and the live sequence, closes the file, forgets path and note, notifies.
    void close();

    // The cached job note and its read flag (the Job Notes command reads the file once per job).
    int getNoteLoaded() const { return noteLoaded_; }
    void setNoteLoaded(int loaded) { noteLoaded_ = loaded; }
    std::string getNote() const;
    void setNote(std::string note);

    // What close does to the live sequence results (reset its identity, clear its data with
    // notification); installed by the sequence results store.
    static void setLiveSequenceReset(std::function<void()> reset);

private:
    // Reads the version and the tree in one operation, then takes the file as the open job.
    int openExisting(std::string_view path, const std::string& hostPath);
    int makeNew(const std::string& hostPath, int copyTree, bool& keepOpen);
    void adopt(sqlite3* db, std::string_view path);
    // Closes the job open before, takes db as the open job and notifies, then fills the tree; a tree
    // that did not fill closes the job again. 1 on success.
    int takeOver(sqlite3* db, std::string_view path, const std::function<int()>& fillTree);

    mutable std::mutex mutex_;
    int noteLoaded_ = 0;
    std::string note_;
    std::string path_;
    std::string hostPath_;
    sqlite3* handle_ = nullptr;
};

} // namespace jobdb
