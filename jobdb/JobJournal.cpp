#include "jobdb/JobJournal.h"

#include "jobdb/DBUtility.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <vector>

namespace jobdb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};
constexpr std::string_view kJobExtension = ".VRN";
constexpr std::string_view kBuildMark = ".new-";
constexpr std::size_t kBuildUniqueChars = 6; // mkstemp's XXXXXX

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool hasJobExtension(std::string_view name) {
    return name.size() >= kJobExtension.size() &&
           plat::DeviceFileSystem::sameName(name.substr(name.size() - kJobExtension.size()), kJobExtension);
}

} // namespace

bool JobJournal::present(const std::string& hostPath) {
    std::error_code ec;
    for (std::string_view suffix : kCompanionSuffixes)
        if (fs::exists(hostPath + std::string(suffix), ec)) return true;
    return false;
}

bool JobJournal::removeCompanions(const std::string& hostPath) {
    bool all = true;
    for (std::string_view suffix : kCompanionSuffixes) {
        const std::string companion = hostPath + std::string(suffix);
        std::error_code ec;
        fs::remove(companion, ec);
        if (fs::exists(companion, ec)) {
            plat::debugf("JobJournal", "cannot remove %s", companion.c_str());
            all = false;
        }
    }
    return all;
}

bool JobJournal::settle(const std::string& hostPath) {
    if (!present(hostPath)) return true;
    std::error_code ec;
    if (!fs::is_regular_file(hostPath, ec)) return false; // a journal without its job: not ours to judge
    bool read = false, idle = false;
    if (sqlite3* db = DBUtility::openExisting(hostPath)) {
        // A question to answer now, on the operator's tap: a lock held elsewhere answers it at once.
        DBUtility::setBusyTimeout(db, 0);
        // The first read plays a hot journal back and deletes it; it fails when it cannot.
        read = DBUtility::exec(db, "SELECT 1 FROM sqlite_master WHERE 0;");
        // A journal is live while a connection holds the job's write lock: then nothing here may go.
        idle = read && DBUtility::exec(db, "BEGIN IMMEDIATE;") && DBUtility::exec(db, "ROLLBACK;");
        DBUtility::close(db);
    }
    if (!read) {
        plat::debugf("JobJournal", "the journal beside %s could not be rolled back", hostPath.c_str());
        return false;
    }
    if (!idle) {
        plat::debugf("JobJournal", "%s is being changed: its journal stays", hostPath.c_str());
        return false;
    }
    return removeCompanions(hostPath);
}

std::string JobJournal::buildPattern(const std::string& hostPath) {
    const fs::path target(hostPath);
    std::string name = "." + target.filename().string();
    // A job the operator named without the extension still builds under it, so that only the
    // program's own build files carry this shape.
    if (!hasJobExtension(name)) name += kJobExtension;
    return (target.parent_path() / (name + std::string(kBuildMark) + "XXXXXX")).string();
}

bool JobJournal::isBuildFile(std::string_view name) {
    for (std::string_view suffix : kCompanionSuffixes)
        if (endsWith(name, suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    const std::size_t tail = kJobExtension.size() + kBuildMark.size() + kBuildUniqueChars;
    if (name.size() < 1 + 1 + tail || name.front() != '.') return false;
    const std::string_view unique = name.substr(name.size() - kBuildUniqueChars);
    for (char c : unique)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    name.remove_suffix(kBuildUniqueChars);
    if (!endsWith(name, kBuildMark)) return false;
    name.remove_suffix(kBuildMark.size());
    return hasJobExtension(name);
}

namespace {

enum class Leftover { None, Build, Temporary };

// The build file a build file's journal belongs to (the build file itself for the build file).
fs::path buildHolder(const fs::path& file) {
    std::string name = file.filename().string();
    for (std::string_view suffix : kCompanionSuffixes)
        if (endsWith(name, suffix)) {
            name.resize(name.size() - suffix.size());
            break;
        }
    return file.parent_path() / name;
}

// Removes the entry when it is a leftover that no process is writing (plat::AtomicFile holds what it
// fills; a New Job or Export holds its build file): which kind was removed.
Leftover removeIfLeftover(const fs::directory_entry& entry, bool builds, bool temporaries) {
    const std::string name = entry.path().filename().string();
    if (builds && JobJournal::isBuildFile(name))
        return plat::AtomicFile::removeUnlessHeld(entry.path(), buildHolder(entry.path())) ? Leftover::Build
                                                                                           : Leftover::None;
    if (temporaries && plat::AtomicFile::isTemporaryName(name))
        return plat::AtomicFile::removeUnlessHeld(entry.path()) ? Leftover::Temporary : Leftover::None;
    return Leftover::None;
}

} // namespace

int JobJournal::removeBuildLeftovers(const std::string& hostFolder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec))
        removed += removeIfLeftover(*it, true, false) == Leftover::Build;
    return removed;
}

int JobJournal::removeLeftoversBelow(const std::string& hostRoot, const std::function<bool()>& stop) {
    // One listing of every folder: the names are judged as they come.
    int builds = 0, temporaries = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(hostRoot, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (stop && stop()) break;
        const Leftover removed = removeIfLeftover(*it, true, true);
        builds += removed == Leftover::Build;
        temporaries += removed == Leftover::Temporary;
    }
    if (builds > 0)
        plat::debugf("JobJournal", "%d files of an interrupted New Job or Export removed", builds);
    if (temporaries > 0)
        plat::debugf("JobJournal", "%d temporaries of an interrupted write removed", temporaries);
    return builds + temporaries;
}

} // namespace jobdb
