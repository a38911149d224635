#pragma once
// The files SQLite keeps beside a job by name ("-journal", and "-wal" / "-shm" should a job ever use
// write-ahead logging), and the hidden files a New Job or Export builds its new job in. A journal
// left by a save that was cut short belongs to its job: played into another file of that name it
// leaves it malformed, and a job moved without it keeps its half-written pages. These functions
// settle such a journal into its own job and clear what an interrupted New Job or Export left (and, at
// start-up, what any other killed write left).

#include <functional>
#include <string>
#include <string_view>

namespace jobdb {

class JobJournal {
public:
    // Host paths. True when a journal or another companion file lies beside the job.
    static bool present(const std::string& hostPath);
    // Rolls a hot journal back into its job (SQLite does that on the first read of the file) and
    // removes what then remains beside it, which is no longer hot: a save killed before its journal was
    // first synced leaves one whose header is still zero, which SQLite never reads and never removes.
    // True when nothing lies beside the job any more; false when the journal could not be played back
    // (a read-only medium, say) or a connection is in the middle of a change to the job (its journal
    // is live): it is then left where it is, with the job it belongs to.
    static bool settle(const std::string& hostPath);
    // Removes every companion file beside the path, hot or not (the job itself is going).
    static bool removeCompanions(const std::string& hostPath);

    // The hidden file beside a job in which a new job is built: "." + the job's name (with ".VRN"
    // added when the name lacks it) + ".new-" and six letters or digits, moved over the job when
    // complete. Only names of that shape (and their journals) are build files: a user's own hidden
    // file that merely ends in ".new-" and six characters is not the program's to remove.
    static std::string buildPattern(const std::string& hostPath);
    static bool isBuildFile(std::string_view fileName);
    // Removes the build files (and their journals) that an interrupted New Job or Export left in
    // the folder; a build going on (in any process) holds its build file and keeps it. The number
    // removed.
    static int removeBuildLeftovers(const std::string& hostFolder);
    // The same in every folder below the root (links not followed), at start-up, before the operator
    // lists a folder; with them, in the same folders, the temporaries a killed whole-file write left
    // (a paste, a Cut across media, the clock's state: plat::AtomicFile). Each folder is listed once;
    // `stop`, asked before every name, ends the walk early (a quit). The number removed.
    static int removeLeftoversBelow(const std::string& hostRoot, const std::function<bool()>& stop = {});
};

} // namespace jobdb
