#include "jobdb/JobJournal.h"

#include "jobdb/DBUtility.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

#include <cctype>
#include <filesystem>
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
    if (sqlite3* db = DBUtility::open(hostPath)) {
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

int JobJournal::removeBuildLeftovers(const std::string& hostFolder) {
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (isBuildFile(it->path().filename().string()) && it->is_regular_file(fileEc))
            leftovers.push_back(it->path());
    }
    int removed = 0;
    for (const fs::path& file : leftovers)
        if (fs::remove(file, ec)) ++removed;
    return removed;
}

int JobJournal::removeLeftoversBelow(const std::string& hostRoot) {
    std::vector<std::string> folders{hostRoot};
    std::error_code ec;
    for (fs::recursive_directory_iterator it(hostRoot, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::error_code entryEc;
        if (it->is_directory(entryEc) && !it->is_symlink(entryEc)) folders.push_back(it->path().string());
    }
    int builds = 0, temporaries = 0;
    for (const std::string& folder : folders) {
        builds += removeBuildLeftovers(folder);
        temporaries += plat::AtomicFile::removeLeftovers(folder);
    }
    if (builds > 0)
        plat::debugf("JobJournal", "%d files of an interrupted New Job or Export removed", builds);
    if (temporaries > 0)
        plat::debugf("JobJournal", "%d temporaries of an interrupted write removed", temporaries);
    return builds + temporaries;
}

} // namespace jobdb
