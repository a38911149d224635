/*
 * Installs an update package laid out as a header, then an SQLite database with T_REGISTRY,
 * T_FILES and T_SCRIPTS, then the files' bytes back to back. install runs every check first: it
 * opens the package, extracts the database, reads the registry and file rows, copies and checksums
 * each file into a work folder, and finds each routine in its staged library's symbol table, all
 * before the device changes. Only then are files moved into place, registry values written and
 * routines run. A failure in those steps lets rollBack undo the file moves recorded in the Plan.
 * The first failure's text stays in message_.
 */
#include "jobdb/FixInstaller.h"

#include "core/util/RegistryHelpers.h"
#include "jobdb/DBUtility.h"
#include "jobdb/DevicePaths.h"
#include "jobdb/ElfSymbols.h"
#include "jobdb/FixPackage.h"
#include "jobdb/ProgressDialogFactory.h"
#include "jobdb/RegistryTable.h"
#include "jobdb/SettingsDB.h"
#include "jobdb/SettingsKeys.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Utf16.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>

namespace jobdb {

namespace fs = std::filesystem;

namespace {

// Bits of a row's FLAGS column: Registry and Settings pick where a registry value goes, Restart
// sets restart_, and a file's Windows or Help bit picks its destination folder.
constexpr std::int64_t kFlagRegistry = 1 << 0;
constexpr std::int64_t kFlagSettings = 1 << 1;
constexpr std::int64_t kFlagRestart = 1 << 2;
constexpr std::int64_t kFlagWindows = 1 << 3;
constexpr std::int64_t kFlagHelp = 1 << 4;

// ASCII-only lowering, so names compare as the device compares them: "NK.BIN" and "nk.bin" give
// the same key.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hostOf(std::string_view device, std::string& host) {
    return DevicePaths::toHost(device, host);
}

// Accepts values from INT32_MIN up to UINT32_MAX, so a root stored as a signed 32-bit number keeps
// its low 32 bits; the result must then lie between HKEY_CLASSES_ROOT and HKEY_USERS.
bool isRoot(std::int64_t value) {
    const auto root = static_cast<std::uint32_t>(value);
    if (value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX)) return false;
    return root >= plat::HKEY_CLASSES_ROOT && root <= plat::HKEY_USERS;
}

} // namespace

// One T_REGISTRY row; readRegistry fills exactly one of text, bytes or number, the one that
// matches type.
struct FixInstaller::RegistryRow {
    std::uint32_t hkey = 0;
    std::string subkey;
    std::string name;
    std::int32_t type = 0;
    std::string text;
    std::string bytes;
    std::uint32_t number = 0;
    std::int64_t flags = 0;
};

// offset counts from the start of the payload, not the package. stagedHost, destHost and
// backupHost are set during staging and moving; moved tells rollBack that destHost now holds the
// new file.
struct FixInstaller::FileRow {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t sum = 0;
    std::int64_t flags = 0;
    std::string folderDevice; // destination folder
    std::string stagedHost;
    std::string destHost;
    std::string backupHost; // the file or folder that stood there before
    bool moved = false;
};

// file indexes plan.files, so the routine is checked in that file's staged copy and later loaded
// from its destHost.
struct FixInstaller::ScriptRow {
    std::string library;
    std::size_t file = 0; // the package's file that is the library
    std::string procName;
    std::int64_t flags = 0;
};

// Everything install learned and changed, kept so rollBack can undo the moves in reverse.
struct FixInstaller::Plan {
    std::vector<RegistryRow> registry;
    std::vector<FileRow> files;
    std::vector<ScriptRow> scripts;
    std::string workHost;
    std::string windowsHost;
    std::string windowsBackupHost; // "\kzo\windows" as it was, when an NK.BIN move emptied it
    // Plain files that stood where a folder had to be made, and where they were put aside.
    std::vector<std::pair<std::string, std::string>> displacedFiles;
    std::vector<std::string> madeFolders;
    // Counter that makes each "oldN" backup name in the work folder unique across files and
    // displaced folders.
    int backups = 0;
};

// package_ is closed with fclose whenever it is reset; buffer_ holds one chunk and is reused by
// extraction and staging.
FixInstaller::FixInstaller() : package_(nullptr, std::fclose), buffer_(kCopyChunk) {}

// The worker stops first, so an install still running does not use db_ or package_ after closeAll
// releases them.
FixInstaller::~FixInstaller() {
    worker().stop(WorkerThread::kDestructorWaitMs);
    closeAll();
}

ProgressDialogBase* FixInstaller::progressDialog() {
    if (!dialog_) dialog_ = ProgressDialogFactory::make(ProgressKind::ProcessingUpdateFile);
    return dialog_.get();
}

// restart_ and message_ are reset on every call; an empty path answers 0 without touching the
// device or the message.
int FixInstaller::run(std::string_view packagePath) {
    restart_ = false;
    message_.clear();
    closeAll();
    if (packagePath.empty()) return 0;
    path_ = packagePath;
    const int result = post();
    closeAll();
    return result;
}

// Same as run but calls install on the calling thread; syncRun_ is true only while that call
// lasts.
int FixInstaller::runSync(std::string_view packagePath) {
    restart_ = false;
    message_.clear();
    closeAll();
    if (packagePath.empty()) return 0;
    path_ = packagePath;
    syncRun_ = true;
    const int result = install();
    syncRun_ = false;
    closeAll();
    return result;
}

// Only the first message is kept, so the operator sees the cause and not a later knock-on failure;
// every message is still logged. Returning false lets callers write "return fail(...)".
bool FixInstaller::fail(const std::string& message) {
    if (message_.empty()) message_ = message;
    plat::logAlways("FixInstaller::install", "%s", message.c_str());
    return false;
}

void FixInstaller::closeAll() {
    if (db_) DBUtility::close(db_);
    db_ = nullptr;
    package_.reset();
}

// The header is checked against the file's real size. The file position is left just past the
// header, where extractDatabase goes on reading.
bool FixInstaller::openPackage() {
    std::string host;
    if (!hostOf(path_, host)) return fail("Update file not found.");
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(host, ec);
    if (ec || !fs::is_regular_file(host, ec)) return fail("Update file not found.");
    package_.reset(std::fopen(host.c_str(), "rb"));
    if (!package_) return fail("Update file cannot be read.");
    std::uint8_t header[FixPackage::kHeaderLength];
    const std::size_t got = std::fread(header, 1, sizeof header, package_.get());
    FixPackage::Header parsed;
    std::string why;
    if (!FixPackage::parseHeader(header, got, size, parsed, why)) return fail(why);
    databaseEnd_ = parsed.databaseEnd;
    payloadSize_ = parsed.payloadSize;
    return true;
}

// Copies the bytes between the header's end and databaseEnd_ into kTempDatabase in chunks of at
// most kCopyChunk, checking for cancel before each chunk.
bool FixInstaller::extractDatabase() {
    std::string host;
    if (!hostOf(kTempDatabase, host)) return fail("Cannot write the update database.");
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out) return fail("Cannot write the update database.");
    std::uint64_t left = databaseEnd_ - FixPackage::kHeaderLength;
    while (left > 0) {
        if (shouldStop(0)) return fail("Cancelled.");
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyChunk));
        if (std::fread(buffer_.data(), 1, chunk, package_.get()) != chunk)
            return fail("Update file is truncated.");
        out.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(chunk));
        if (!out) return fail("Cannot write the update database.");
        left -= chunk;
    }
    // Closing flushes the stream; checking after close catches a final write that failed.
    out.close();
    if (!out) return fail("Cannot write the update database.");
    db_ = DBUtility::open(host);
    if (!db_) return fail("Update database cannot be opened.");
    return true;
}

// A row with a root that is not an integer key, an empty subkey or name, or a VALUE whose SQLite
// type does not fit TYPE stops the query. For example, a kRegDword row whose VALUE is stored as
// text is refused. bad separates that case from a database error.
bool FixInstaller::readRegistry(Plan& plan) {
    bool bad = false;
    RowFunction row([&](sqlite3_stmt* s) {
        RegistryRow r;
        const std::int64_t hkey = sqlite3_column_int64(s, 0);
        r.subkey = DBUtility::columnText(s, 1);
        r.name = DBUtility::columnText(s, 2);
        r.type = sqlite3_column_int(s, 3);
        r.flags = sqlite3_column_int64(s, 5);
        const int valueType = sqlite3_column_type(s, 4);
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || !isRoot(hkey) ||
            sqlite3_column_type(s, 1) != SQLITE_TEXT || r.subkey.empty() ||
            sqlite3_column_type(s, 2) != SQLITE_TEXT || r.name.empty())
            return bad = true, false;
        r.hkey = static_cast<std::uint32_t>(hkey);
        if (r.type == kRegSz && valueType == SQLITE_TEXT)
            r.text = DBUtility::columnText(s, 4);
        else if (r.type == kRegBinary && valueType == SQLITE_BLOB)
            r.bytes = DBUtility::columnBlob(s, 4);
        else if (r.type == kRegDword && valueType == SQLITE_INTEGER)
            r.number = static_cast<std::uint32_t>(sqlite3_column_int64(s, 4));
        else
            return bad = true, false;
        plan.registry.push_back(std::move(r));
        return true;
    });
    if (!DBUtility::query(db_, this, "SELECT HKEY, SUBKEY, VALUENAME, TYPE, VALUE, FLAGS FROM T_REGISTRY;",
                          row))
        return fail(bad ? "Bad registry entry in update file." : "Update database cannot be read.");
    return true;
}

// The rows, in OFFSET order, must tile the payload from 0 with no gap or overlap. Sizes 100 and 50
// need offsets 0 and 100, and an entry at 120 is refused. Two rows naming the same destination,
// compared without case, are refused too.
bool FixInstaller::readFiles(Plan& plan) {
    std::string why;
    std::uint64_t running = 0;
    std::set<std::string> destinations;
    RowFunction row([&](sqlite3_stmt* s) {
        FileRow f;
        f.name = DBUtility::columnText(s, 0);
        const std::int64_t offset = sqlite3_column_int64(s, 1);
        const std::int64_t size = sqlite3_column_int64(s, 2);
        f.sum = static_cast<std::uint32_t>(sqlite3_column_int64(s, 3));
        f.flags = sqlite3_column_int64(s, 4);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || !FixPackage::isPlainFileName(f.name))
            return why = "Bad file name in update file: " + f.name, false;
        // running never exceeds payloadSize_ after an accepted row, so payloadSize_ - running
        // cannot wrap.
        if (offset < 0 || size <= 0 || static_cast<std::uint64_t>(offset) != running ||
            static_cast<std::uint64_t>(size) > payloadSize_ - running)
            return why = "Bad file entry in update file: " + f.name, false;
        f.offset = static_cast<std::uint64_t>(offset);
        f.size = static_cast<std::uint64_t>(size);
        running += f.size;
        // The Windows bit wins over the Help bit; with neither bit set the file goes to "\kzo".
        f.folderDevice = (f.flags & kFlagWindows) ? "\\kzo\\windows"
                         : (f.flags & kFlagHelp)  ? "\\kzo\\helpfiles"
                                                  : "\\kzo";
        if (!destinations.insert(lower(f.folderDevice + "\\" + f.name)).second)
            return why = "File named twice in update file: " + f.name, false;
        plan.files.push_back(std::move(f));
        return true;
    });
    if (!DBUtility::query(db_, this,
                          "SELECT FILENAME, OFFSET, SIZE, CKSUM, FLAGS FROM T_FILES ORDER BY OFFSET;", row))
        return fail(why.empty() ? "Update database cannot be read." : why);
    return true;
}

// The work folder is emptied first so no leftovers from an earlier run remain. Files are staged as
// file0, file1… in row order, so package names never collide there.
bool FixInstaller::stageFiles(Plan& plan) {
    std::error_code ec;
    if (!hostOf(kWorkFolder, plan.workHost)) return fail("Cannot make the work folder.");
    fs::remove_all(plan.workHost, ec);
    if (ec || !fs::create_directory(plan.workHost, ec) || ec) return fail("Cannot make the work folder.");
    // The payload follows the database; the files come in OFFSET order, one after another.
    if (::fseeko(package_.get(), static_cast<off_t>(databaseEnd_), SEEK_SET) != 0)
        return fail("Update file cannot be read.");
    int index = 0;
    for (FileRow& f : plan.files) {
        f.stagedHost = (fs::path(plan.workHost) / ("file" + std::to_string(index++))).string();
        std::ofstream out(f.stagedHost, std::ios::binary | std::ios::trunc);
        std::uint32_t sum = 0;
        std::uint64_t left = f.size;
        while (left > 0) {
            if (shouldStop(0)) return fail("Cancelled.");
            const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyChunk));
            if (std::fread(buffer_.data(), 1, chunk, package_.get()) != chunk)
                return fail("Update file is truncated.");
            // The checksum is the plain sum of the bytes modulo 2^32, compared with the row's
            // CKSUM once the file is complete.
            for (std::size_t i = 0; i < chunk; ++i)
                sum += buffer_[i];
            out.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(chunk));
            left -= chunk;
        }
        out.close();
        if (!out) return fail("Cannot write " + f.name + ".");
        if (sum != f.sum) return fail("Checksum error in " + f.name + ".");
        std::string folderHost;
        if (!hostOf(f.folderDevice, folderHost)) return fail("Cannot install " + f.name + ".");
    }
    return true;
}

// Rows with an empty library or routine name are skipped. The library is matched to a package file
// by name without case; if several files share that name in different folders, the last one found
// is used.
bool FixInstaller::readScripts(Plan& plan) {
    std::string why;
    RowFunction row([&](sqlite3_stmt* s) {
        const std::string library = DBUtility::columnText(s, 0);
        ScriptRow r;
        r.procName = DBUtility::columnText(s, 1);
        r.flags = sqlite3_column_int64(s, 2);
        if (library.empty() || r.procName.empty()) return true; // nothing to run
        // Only a library this package installs, at the place it installs it.
        bool inPackage = false;
        for (std::size_t i = 0; i < plan.files.size(); ++i)
            if (lower(plan.files[i].name) == lower(library)) {
                r.file = i;
                inPackage = true;
            }
        if (!inPackage) return why = "Routine library not in update file: " + library, false;
        r.library = library;
        plan.scripts.push_back(std::move(r));
        return true;
    });
    if (!DBUtility::query(db_, this, "SELECT LIBRARY, PROCNAME, FLAGS FROM T_SCRIPTS;", row))
        return fail(why.empty() ? "Update database cannot be read." : why);
    // Each routine must be there before anything changes. Its name is looked up in the staged
    // library's symbol table: nothing of the package is loaded, and none of its code runs, before every
    // check has passed.
    for (const ScriptRow& r : plan.scripts) {
        // Reads the staged file's ELF symbols without loading it, so no package code runs yet.
        ElfSymbols symbols;
        std::string reason;
        if (!symbols.parseFile(plan.files[r.file].stagedHost, reason)) {
            plat::debugf("FixInstaller::install", "%s: %s", r.library.c_str(), reason.c_str());
            return fail("Cannot load routine library " + r.library + ".");
        }
        if (!symbols.exportsFunction(r.procName)) return fail("Routine " + r.procName + " not found.");
    }
    return true;
}

// For each file in order, the destination folder is made to exist, anything already at the
// destination is renamed into the work folder as "oldN", and the staged file is renamed into
// place. Each step is recorded in plan before the next one can fail.
bool FixInstaller::moveFiles(Plan& plan) {
    std::error_code ec;
    for (FileRow& f : plan.files) {
        if (shouldStop(0)) return fail("Cancelled.");
        std::string folderHost;
        hostOf(f.folderDevice, folderHost);
        const fs::file_status folder = fs::symlink_status(folderHost, ec);
        if (fs::exists(folder) && !fs::is_directory(folder)) {
            // A plain file holds the folder's name: it gives way (and is kept to put back).
            const std::string backup =
                (fs::path(plan.workHost) / ("old" + std::to_string(plan.backups++))).string();
            fs::rename(folderHost, backup, ec);
            if (ec) return fail("Cannot make folder " + f.folderDevice + ".");
            plan.displacedFiles.emplace_back(folderHost, backup);
        }
        if (!fs::exists(folderHost, ec)) {
            if (!fs::create_directory(folderHost, ec) || ec)
                return fail("Cannot make folder " + f.folderDevice + ".");
            plan.madeFolders.push_back(folderHost);
        }
        // The name is matched as the device matches names: "app.bin" replaces an "APP.BIN" there.
        if (!hostOf(f.folderDevice + "\\" + f.name, f.destHost))
            return fail("Cannot install " + f.name + ".");
        // symlink_status sees a link at the destination as the link itself, so the link is moved
        // aside and not its target.
        if (fs::exists(fs::symlink_status(f.destHost, ec))) {
            f.backupHost = (fs::path(plan.workHost) / ("old" + std::to_string(plan.backups++))).string();
            fs::rename(f.destHost, f.backupHost, ec);
            if (ec) {
                f.backupHost.clear();
                return fail("Cannot replace " + f.name + ".");
            }
        }
        fs::rename(f.stagedHost, f.destHost, ec);
        if (ec) return fail("Cannot install " + f.name + ".");
        f.moved = true;
        if (f.flags & kFlagRestart) restart_ = true;
        // Only the first system image moved empties "\kzo\windows"; the old folder goes to the
        // work folder as "oldwindows", and an empty folder is made in its place.
        if (f.folderDevice == "\\kzo" && lower(f.name) == "nk.bin") {
            // A new system image: the old system files in "\kzo\windows" go with the old image.
            hostOf("\\kzo\\windows", plan.windowsHost);
            if (fs::exists(plan.windowsHost, ec) && plan.windowsBackupHost.empty()) {
                plan.windowsBackupHost = (fs::path(plan.workHost) / "oldwindows").string();
                fs::rename(plan.windowsHost, plan.windowsBackupHost, ec);
                if (ec) {
                    plan.windowsBackupHost.clear();
                    return fail("Cannot empty \\kzo\\windows.");
                }
            }
            if (!fs::exists(plan.windowsHost, ec) && !fs::create_directory(plan.windowsHost, ec))
                return fail("Cannot empty \\kzo\\windows.");
        }
    }
    return true;
}

// Undoes moveFiles in reverse: installed files go and their backups return, the old "\kzo\windows"
// returns, folders made here are removed, and plain files that held a folder's name come back.
void FixInstaller::rollBack(Plan& plan) {
    std::error_code ec;
    for (auto it = plan.files.rbegin(); it != plan.files.rend(); ++it) {
        // A file whose backup was made but whose staged copy could not be moved has moved false;
        // its backup is still renamed back.
        if (it->moved) fs::remove_all(it->destHost, ec);
        if (!it->backupHost.empty()) fs::rename(it->backupHost, it->destHost, ec);
    }
    if (!plan.windowsBackupHost.empty()) {
        fs::remove_all(plan.windowsHost, ec);
        fs::rename(plan.windowsBackupHost, plan.windowsHost, ec);
    }
    // Folders this install made go again, and a plain file that held a folder's name comes back.
    for (auto it = plan.madeFolders.rbegin(); it != plan.madeFolders.rend(); ++it)
        fs::remove(*it, ec); // only when empty again
    // A displaced file comes back only when nothing stands at its name, so a folder that could not
    // be removed stays.
    for (auto it = plan.displacedFiles.rbegin(); it != plan.displacedFiles.rend(); ++it)
        if (!fs::exists(fs::symlink_status(it->first, ec))) fs::rename(it->second, it->first, ec);
}

// The settings database is opened only when some row has the Settings bit. Rows are applied in
// table order and the loop stops at the first value that cannot be written.
bool FixInstaller::applyRegistry(const Plan& plan) {
    bool needSettings = false;
    for (const RegistryRow& r : plan.registry)
        needSettings |= (r.flags & kFlagSettings) != 0;
    sqlite3* settings = nullptr;
    if (needSettings && !SettingsDB::instance().getHandle(settings))
        return fail("Cannot open the settings database.");
    RegistryTable table;
    bool ok = true;
    for (const RegistryRow& r : plan.registry) {
        if (r.flags & kFlagRegistry) {
            const bool written =
                r.type == kRegSz ? core::regWriteString(r.hkey, r.subkey, r.name, r.text)
                : r.type == kRegDword
                    ? core::regWriteDword(r.hkey, r.subkey, r.name, r.number)
                    : core::regWriteBinary(r.hkey, r.subkey, r.name, r.bytes.data(), r.bytes.size());
            if (!written) {
                ok = fail("Cannot write registry value " + r.subkey + "\\" + r.name + ".");
                break;
            }
        }
        if (r.flags & kFlagSettings) {
            const bool stored =
                r.type == kRegSz      ? table.setString(settings, nullptr, r.hkey, r.subkey, r.name, r.text)
                : r.type == kRegDword ? table.setDword(settings, nullptr, r.hkey, r.subkey, r.name, r.number)
                                      : table.setBinary(settings, nullptr, r.hkey, r.subkey, r.name,
                                                        r.bytes.data(), r.bytes.size());
            if (!stored) {
                ok = fail("Cannot store registry value " + r.subkey + "\\" + r.name + " in settings.db.");
                break;
            }
        }
        if (r.flags & kFlagRestart) restart_ = true;
    }
    // Through SettingsDB, so it does not keep a handle that is closed behind its back.
    if (needSettings) SettingsDB::instance().close();
    return ok;
}

// Each library is loaded from its installed destination. The routine gets the row's FLAGS as an
// in/out word; a nonzero result with the Restart bit still set in the word sets restart_.
bool FixInstaller::runScripts(const Plan& plan) {
    for (const ScriptRow& r : plan.scripts) {
        if (shouldStop(0)) return fail("Cancelled.");
        void* library = ::dlopen(plan.files[r.file].destHost.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) return fail("Cannot load routine library " + r.library + ".");
        using Routine = int (*)(std::uint32_t*);
        auto routine = reinterpret_cast<Routine>(::dlsym(library, r.procName.c_str()));
        if (!routine) {
            ::dlclose(library);
            return fail("Routine " + r.procName + " not found.");
        }
        std::uint32_t word = static_cast<std::uint32_t>(r.flags);
        const int result = routine(&word);
        ::dlclose(library);
        if (result && (word & kFlagRestart)) restart_ = true;
    }
    return true;
}

// Checks run first and changes after, so a failed check leaves the device as it was; only a failed
// change needs rollBack.
int FixInstaller::install() {
    message_.clear();
    Plan plan;
    bool ok = openPackage() && extractDatabase() && readRegistry(plan) && readFiles(plan) &&
              stageFiles(plan) && readScripts(plan);
    if (ok) {
        ok = moveFiles(plan) && applyRegistry(plan) && runScripts(plan);
        if (!ok) rollBack(plan);
    }
    closeAll();
    std::error_code ec;
    std::string temp;
    // The temporary database and its "-journal" file go whatever the outcome.
    if (hostOf(kTempDatabase, temp)) {
        fs::remove(temp, ec);
        fs::remove(temp + "-journal", ec);
    }
    // workHost stays empty when the install stopped before staging. Removing the work folder also
    // drops the "oldN" backups once they are no longer needed.
    if (!plan.workHost.empty()) fs::remove_all(plan.workHost, ec);
    return ok ? 1 : 0;
}

} // namespace jobdb
