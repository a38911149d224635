/*
 * Maps device paths onto a host folder; either slash separates names, and names compare
 * case-insensitively as on FAT. Every operation goes through resolve(): split() checks each name,
 * findEntry() picks the stored spelling at each level, and symbolic links are followed only while
 * their targets stay inside the root. The operation then acts on the host path and reports
 * failures as FsStatus messages that name the device path. A file counts as read-only when its
 * owner lacks write permission. One instance can be installed process-wide through setCurrent().
 */
#include "platform/base/DeviceFileSystem.h"

#include "platform/base/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {

std::mutex g_fileSystemMutex;
// Handed out as a shared_ptr, so a caller keeps its instance alive after setCurrent() replaces or
// clears it.
std::shared_ptr<DeviceFileSystem> g_currentFileSystem;

// ASCII only: other bytes, those of UTF-8 letters included, must match exactly.
char fold(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A NUL inside a device path is shown as \0, so the message stays one readable string.
std::string quoted(std::string_view path) {
    std::string out = "\"";
    for (char c : path)
        out += (c == '\0') ? std::string("\\0") : std::string(1, c);
    return out + "\"";
}

FsStatus pathError(std::errc error, std::string_view devicePath, const std::string& reason) {
    return FsStatus::fail(error, "Device path " + quoted(devicePath) + ": " + reason);
}

FsStatus hostError(const std::error_code& ec, std::string_view devicePath, const std::string& what) {
    return FsStatus(ec, "Device path " + quoted(devicePath) + ": " + what + ": " + ec.message());
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// FAT's read-only attribute is the owner's missing write permission here; links carry none.
bool readOnlyFile(const fs::path& host) {
    // lstat, so a link is judged as itself: links and folders are never read-only.
    struct stat info {};
    return ::lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// Wildcard match of pattern against name from the given positions, case-insensitive.
bool globMatch(std::string_view p, std::string_view n) {
    // Greedy match that backtracks to the last '*': on a mismatch, that star takes one more
    // character. For "*.c" against "x.c", '.' fails on 'x', the star takes the 'x', and the rest
    // matches.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || fold(p[pi]) == fold(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty remainder, so "abc*" matches "ABC".
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

// The stored name of the entry in folder that the device would take for `name`: the exact spelling
// when there is one, else the first case-insensitive match in name order; empty when none.
std::string findEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    // symlink_status, so a link with no target still counts as present under its exact name.
    if (fs::symlink_status(folder / name, ec).type() != fs::file_type::not_found && !ec) return name;
    std::string best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        // Taking the smallest in byte order makes the choice independent of directory order: with
        // "README" and "readme" both stored, "Readme" gives "README".
        if (DeviceFileSystem::sameName(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

} // namespace

// Made absolute once, so a relative root keeps its meaning if the working directory changes.
DeviceFileSystem::DeviceFileSystem(const fs::path& root) : root_(fs::absolute(root).lexically_normal()) {}

void DeviceFileSystem::setCurrent(std::shared_ptr<DeviceFileSystem> device) {
    std::lock_guard lock(g_fileSystemMutex);
    g_currentFileSystem = std::move(device);
}

std::shared_ptr<DeviceFileSystem> DeviceFileSystem::current() {
    std::lock_guard lock(g_fileSystemMutex);
    return g_currentFileSystem;
}

// Precedence: the command line, then VORNE_ROOT, then XDG_DATA_HOME/vorne, then
// HOME/.local/share/vorne, with the working directory in place of an unset HOME.
fs::path DeviceFileSystem::chooseRoot(std::string_view commandLineRoot) {
    if (!commandLineRoot.empty()) return fs::path(std::string(commandLineRoot));
    if (const char* env = std::getenv("VORNE_ROOT"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "vorne";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "vorne";
}

std::string DeviceFileSystem::rootArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A trailing "--root" with no value is skipped; "--root=" returns empty, which
        // chooseRoot() treats as not given.
        if (arg == "--root" && i + 1 < argc) return argv[i + 1];
        if (arg.substr(0, 7) == "--root=") return std::string(arg.substr(7));
    }
    return {};
}

FsStatus DeviceFileSystem::prepare() const {
    std::error_code ec;
    fs::create_directories(root_, ec);
    if (ec) return FsStatus(ec, "Cannot create the device root \"" + root_.string() + "\": " + ec.message());
    // Created through createFolder(), so the names get the device's checks; a file already present
    // under one of these names fails with file_exists rather than being skipped.
    for (const char* folder : {"kzo", "windows", "CF", "USB"}) {
        const std::string device = std::string("\\") + folder;
        if (isFolder(device)) continue;
        if (FsStatus status = createFolder(device); !status) return status;
    }
    return {};
}

FsStatus DeviceFileSystem::checkName(std::string_view name, bool allowWildcards) {
    if (name.empty()) return FsStatus::fail(std::errc::invalid_argument, "an empty name");
    if (name == "." || name == "..")
        return FsStatus::fail(std::errc::invalid_argument, "\"" + std::string(name) + "\" is not a name");
    if (name.size() > kMaxName)
        return FsStatus::fail(std::errc::filename_too_long, "a name of " + std::to_string(name.size()) +
                                                                " characters (at most " +
                                                                std::to_string(kMaxName) + ")");
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) return FsStatus::fail(std::errc::invalid_argument, "a NUL character in a name");
        if (isSeparator(c)) return FsStatus::fail(std::errc::invalid_argument, "a separator inside a name");
        // Wildcards pass only for search patterns; bytes of 0x80 and above are accepted.
        if (allowWildcards && (c == '*' || c == '?')) continue;
        if (u < 0x20 || std::string_view("\"*:<>?|").find(c) != std::string_view::npos) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", u);
            const std::string shown = u < 0x20 ? std::string(code) : "'" + std::string(1, c) + "'";
            return FsStatus::fail(std::errc::invalid_argument,
                                  "the character " + shown + ", which the device cannot store in a name");
        }
    }
    // FAT drops trailing dots and spaces, so such a name would not come back as given.
    if (!allowWildcards && (name.back() == '.' || name.back() == ' '))
        return FsStatus::fail(std::errc::invalid_argument, "a name ending in a dot or a space");
    return {};
}

FsStatus DeviceFileSystem::split(std::string_view devicePath, std::vector<std::string>& components) {
    components.clear();
    // The limit counts the whole path string, separators included.
    if (devicePath.size() >= kMaxPath)
        return pathError(std::errc::filename_too_long, devicePath,
                         "longer than " + std::to_string(kMaxPath - 1) + " characters");
    std::size_t start = 0;
    // Runs one past the last separator so the final name is taken. Leading, doubled and trailing
    // separators give empty names, which are skipped: "\a//b\" splits into a and b, and "\" or an
    // empty path into nothing, the root.
    while (start <= devicePath.size()) {
        std::size_t end = start;
        while (end < devicePath.size() && !isSeparator(devicePath[end]))
            ++end;
        const std::string_view name = devicePath.substr(start, end - start);
        if (!name.empty()) {
            if (FsStatus status = checkName(name); !status)
                return pathError(std::errc(status.code().value()), devicePath, status.message());
            components.emplace_back(name);
        }
        start = end + 1;
    }
    return {};
}

bool DeviceFileSystem::sameName(std::string_view a, std::string_view b) {
    // Folding is byte for byte, so names of different lengths never match.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold(x) == fold(y); });
}

bool DeviceFileSystem::matchPattern(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // A pattern ending in ".*" also matches names with no extension: "data.*" matches "DATA", and
    // "*.*" matches every name.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool DeviceFileSystem::insideRoot(const fs::path& canonical) const {
    std::error_code ec;
    // Canonicalised on each call so it compares like the canonical targets passed in, even when
    // the root itself lies below a link.
    const fs::path root = fs::weakly_canonical(root_, ec);
    if (ec) return false;
    auto r = root.begin();
    auto c = canonical.begin();
    for (; r != root.end(); ++r, ++c) {
        // A root ending in a separator yields an empty last element; a path equal to the root
        // counts as inside.
        if (r->empty() && std::next(r) == root.end()) break; // trailing separator of the root
        if (c == canonical.end() || *r != *c) return false;
    }
    return true;
}

FsStatus DeviceFileSystem::resolve(std::string_view devicePath, fs::path& hostPath, bool& found,
                                   bool followLast) const {
    std::vector<std::string> components;
    if (FsStatus status = split(devicePath, components); !status) return status;
    std::error_code ec;
    fs::path current = fs::weakly_canonical(root_, ec);
    if (ec) return hostError(ec, devicePath, "the device root cannot be reached");
    // found turns false at the first missing name. The names after it are appended as given, so a
    // caller that creates an entry gets the host path it would have.
    found = true;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!found) {
            current /= components[i];
            continue;
        }
        const std::string stored = findEntry(current, components[i]);
        if (stored.empty()) {
            found = false;
            current /= components[i];
            continue;
        }
        const fs::path entry = current / stored;
        const bool last = i + 1 == components.size();
        // A name that is not a link is entered as stored. With followLast false, a final link
        // stays the link itself, as removal, moving and entryInfo need.
        if (!fs::is_symlink(fs::symlink_status(entry, ec)) || (last && !followLast)) {
            current = entry;
            continue;
        }
        // A link is followed only to a target that exists inside the root.
        const fs::path target = fs::canonical(entry, ec);
        if (ec)
            return pathError(std::errc::no_such_file_or_directory, devicePath,
                             "the symbolic link \"" + stored + "\" has no target");
        if (!insideRoot(target))
            return pathError(std::errc::operation_not_permitted, devicePath,
                             "the symbolic link \"" + stored + "\" leads outside the device root");
        // A link in the middle is replaced by its canonical target. A followed final link keeps
        // its own path, now checked to lead to an existing target inside the root.
        current = last ? entry : target;
    }
    hostPath = current;
    return {};
}

FsStatus DeviceFileSystem::refuseRoot(std::string_view devicePath) {
    std::vector<std::string> components;
    // Only a path that splits cleanly into no names is the root; a path that fails to split passes
    // here and is refused later by resolve().
    if (split(devicePath, components).ok() && components.empty())
        return pathError(std::errc::operation_not_permitted, devicePath, "the device root itself");
    return {};
}

FsStatus DeviceFileSystem::toHost(std::string_view devicePath, fs::path& hostPath) const {
    bool found = false;
    // The host path is given even when the entry does not exist.
    return resolve(devicePath, hostPath, found);
}

FsStatus DeviceFileSystem::hostEntry(std::string_view devicePath, fs::path& hostPath, bool followLast) const {
    bool found = false;
    if (FsStatus status = resolve(devicePath, hostPath, found, followLast); !status) return status;
    if (!found) return pathError(std::errc::no_such_file_or_directory, devicePath, "no such file or folder");
    return {};
}

DeviceEntry DeviceFileSystem::describe(const fs::path& hostPath) const {
    DeviceEntry entry;
    entry.name = hostPath.filename().string();
    // One look at the entry itself (a folder of thousands of files is described entry by entry); a
    // link's target is looked at only for a link.
    struct stat info {};
    // When the entry cannot be looked at, only the name is filled in.
    if (::lstat(hostPath.c_str(), &info) != 0) return entry;
    if (S_ISLNK(info.st_mode)) {
        entry.isLink = true;
        std::error_code ec;
        const fs::path subject = fs::canonical(hostPath, ec);
        // A link that leads nowhere or out of the root counts as a plain file.
        if (ec || !insideRoot(subject) || ::stat(subject.c_str(), &info) != 0) return entry;
    }
    entry.isFolder = S_ISDIR(info.st_mode);
    // To the millisecond: a date shown to the second is taken after the clock's offset is added.
    entry.modifiedMs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
    // Size is set only for regular files; for anything else it keeps what DeviceEntry starts with.
    if (S_ISREG(info.st_mode)) entry.size = static_cast<std::uint64_t>(info.st_size);
    return entry;
}

bool DeviceFileSystem::exists(std::string_view devicePath) const {
    fs::path host;
    bool found = false;
    // The final link is not followed, so a link whose target is missing still exists; a dangling
    // link in the middle makes resolve() fail and the answer false.
    return resolve(devicePath, host, found, false).ok() && found;
}

bool DeviceFileSystem::isFolder(std::string_view devicePath) const {
    DeviceEntry entry;
    // entryInfo() does not follow a final link, but describe() follows it within the root, so a
    // link to a folder counts as a folder.
    return entryInfo(devicePath, entry).ok() && entry.isFolder;
}

FsStatus DeviceFileSystem::entryInfo(std::string_view devicePath, DeviceEntry& entry) const {
    fs::path host;
    if (FsStatus status = hostEntry(devicePath, host, false); !status) return status;
    entry = describe(host);
    return {};
}

FsStatus DeviceFileSystem::list(std::string_view folder, std::string_view pattern,
                                std::vector<DeviceEntry>& entries) const {
    entries.clear();
    // The pattern gets the name checks with wildcards allowed, and a trailing dot or space in it
    // is not refused.
    if (FsStatus status = checkName(pattern, true); !status)
        return FsStatus(status.code(),
                        "Search pattern \"" + std::string(pattern) + "\": " + status.message());
    fs::path host;
    if (FsStatus status = hostEntry(folder, host); !status) return status;
    if (!describe(host).isFolder) return pathError(std::errc::not_a_directory, folder, "not a folder");
    std::error_code ec;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (matchPattern(pattern, name)) entries.push_back(describe(it->path()));
    }
    if (ec) return hostError(ec, folder, "cannot list");
    // Sorted by the byte order of the name, so a listing comes out in the same order whatever the
    // host returns.
    std::sort(entries.begin(), entries.end(),
              [](const DeviceEntry& a, const DeviceEntry& b) { return a.name < b.name; });
    return {};
}

FsStatus DeviceFileSystem::copy(std::string_view from, std::string_view to, bool failIfExists) const {
    fs::path source, target;
    if (FsStatus status = hostEntry(from, source); !status) return status;
    // describe() catches a folder reached through a link; symlink_status catches a folder named
    // directly.
    if (describe(source).isFolder || fs::is_directory(fs::symlink_status(source)))
        return pathError(std::errc::is_a_directory, from, "a folder cannot be copied as a file");
    bool found = false;
    if (FsStatus status = resolve(to, target, found); !status) return status;
    // An existing target is checked before copying: failIfExists refuses it, and a folder or a
    // read-only file is never overwritten.
    if (found) {
        if (failIfExists) return pathError(std::errc::file_exists, to, "already exists");
        if (describe(target).isFolder) return pathError(std::errc::is_a_directory, to, "is a folder");
        if (readOnlyFile(target)) return pathError(std::errc::permission_denied, to, "the file is read-only");
    }
    if (FsStatus status = AtomicFile::copy(source, target); !status)
        return pathError(std::errc(status.code().value()), to, status.message());
    return {};
}

FsStatus DeviceFileSystem::move(std::string_view from, std::string_view to) const {
    if (FsStatus status = refuseRoot(from); !status) return status;
    if (FsStatus status = refuseRoot(to); !status) return status;
    fs::path source, target;
    if (FsStatus status = hostEntry(from, source, false); !status) return status;
    bool found = false;
    if (FsStatus status = resolve(to, target, found, false); !status) return status;
    // A rename that only changes the case of the name finds the source itself as the target; the new
    // spelling is kept, as the device does.
    const bool sameEntry = found && source == target;
    if (found && !sameEntry) return pathError(std::errc::file_exists, to, "already exists");
    // "\kzo\Log.txt" to "\KZO\log.TXT" finds the same stored entry for both, and the target
    // becomes "<root>/kzo/log.TXT": only the last name takes the new spelling.
    if (sameEntry) {
        std::vector<std::string> parts;
        split(to, parts);
        if (!parts.empty()) target = target.parent_path() / parts.back();
    }
    // No replace, even of a file made since the look-up above (a case-only rename is the same entry).
    const unsigned flags = sameEntry ? 0u : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), flags) == 0) return {};
    const int error = errno;
    if (error == EEXIST) return pathError(std::errc::file_exists, to, "already exists");
    // Only a file moves across host file systems; a folder there fails with the host's error.
    if (error != EXDEV || describe(source).isFolder)
        return hostError(std::error_code(error, std::generic_category()), from, "cannot move");
    // Across host file systems: copy, then remove the original.
    if (FsStatus status = AtomicFile::copy(source, target); !status)
        return pathError(std::errc(status.code().value()), to, status.message());
    std::error_code ec;
    // If removal fails, both the copy and the original remain.
    fs::remove(source, ec);
    return ec ? hostError(ec, from, "copied but not removed") : FsStatus();
}

bool DeviceFileSystem::sameFile(std::string_view a, std::string_view b) const {
    fs::path hostA, hostB;
    bool foundA = false, foundB = false;
    // Both paths are resolved following links, so a link and its target, or two hard links,
    // compare as the same file by device and inode.
    if (!resolve(a, hostA, foundA).ok() || !resolve(b, hostB, foundB).ok() || !foundA || !foundB)
        return false;
    struct stat infoA {
    }, infoB{};
    if (::stat(hostA.c_str(), &infoA) != 0 || ::stat(hostB.c_str(), &infoB) != 0) return false;
    return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
}

FsStatus DeviceFileSystem::removeFile(std::string_view devicePath) const {
    if (FsStatus status = refuseRoot(devicePath); !status) return status;
    fs::path host;
    // A final link is deleted as itself, never its target.
    if (FsStatus status = hostEntry(devicePath, host, false); !status) return status;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(host, ec)))
        return pathError(std::errc::is_a_directory, devicePath, "is a folder");
    if (readOnlyFile(host))
        return pathError(std::errc::permission_denied, devicePath, "the file is read-only");
    if (::unlink(host.c_str()) != 0)
        return hostError(std::error_code(errno, std::generic_category()), devicePath, "cannot delete");
    return {};
}

FsStatus DeviceFileSystem::createFolder(std::string_view devicePath) const {
    fs::path host;
    bool found = false;
    if (FsStatus status = resolve(devicePath, host, found); !status) return status;
    // The parent must already exist, since mkdir makes one level; the mode is reduced by the
    // umask.
    if (found) return pathError(std::errc::file_exists, devicePath, "already exists");
    if (::mkdir(host.c_str(), 0755) != 0)
        return hostError(std::error_code(errno, std::generic_category()), devicePath,
                         "cannot create the folder");
    return {};
}

FsStatus DeviceFileSystem::removeFolder(std::string_view devicePath) const {
    if (FsStatus status = refuseRoot(devicePath); !status) return status;
    fs::path host;
    if (FsStatus status = hostEntry(devicePath, host, false); !status) return status;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(host, ec)))
        return pathError(std::errc::not_a_directory, devicePath, "not a folder");
    // rmdir removes only an empty folder; a non-empty one fails with the host's error.
    if (::rmdir(host.c_str()) != 0)
        return hostError(std::error_code(errno, std::generic_category()), devicePath,
                         "cannot remove the folder");
    return {};
}

FsStatus DeviceFileSystem::removeTree(std::string_view devicePath) const {
    if (FsStatus status = refuseRoot(devicePath); !status) return status;
    fs::path host;
    if (FsStatus status = hostEntry(devicePath, host, false); !status) return status;
    std::error_code ec;
    // A file or link given here goes through removeFile(), read-only check included.
    if (!fs::is_directory(fs::symlink_status(host, ec))) return removeFile(devicePath);
    // Depth first; a link is removed as itself.
    std::vector<fs::path> order;
    // The iterator does not follow links to folders, so a linked folder's contents are left alone
    // and the link is deleted as an entry.
    for (fs::recursive_directory_iterator it(host, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec))
        order.push_back(it->path());
    if (ec) return hostError(ec, devicePath, "cannot list");
    // Deepest first, so each entry is removed before the folder holding it; the folder itself
    // comes last.
    std::sort(order.begin(), order.end(), [](const fs::path& x, const fs::path& y) {
        return std::distance(x.begin(), x.end()) > std::distance(y.begin(), y.end());
    });
    order.push_back(host);
    for (const fs::path& p : order) {
        const bool folder = fs::is_directory(fs::symlink_status(p, ec));
        // Checked entry by entry, so whatever comes before a read-only file in the order is
        // already gone when the removal stops.
        if (!folder && readOnlyFile(p))
            return pathError(std::errc::permission_denied, devicePath, "a file below is read-only");
        if ((folder ? ::rmdir(p.c_str()) : ::unlink(p.c_str())) != 0)
            return hostError(std::error_code(errno, std::generic_category()), devicePath, "cannot delete");
    }
    return {};
}

FsStatus DeviceFileSystem::readFile(std::string_view devicePath, std::vector<std::uint8_t>& contents) const {
    contents.clear();
    fs::path host;
    if (FsStatus status = hostEntry(devicePath, host); !status) return status;
    // O_CLOEXEC keeps the descriptor out of any child process started while the file is open.
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return hostError(std::error_code(errno, std::generic_category()), devicePath, "cannot open");
    struct stat info {};
    // Opening a folder read-only can succeed on the host, so fstat tells it apart.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return pathError(std::errc::is_a_directory, devicePath, "is a folder");
    }
    // Read in 16 KiB pieces until end of file, without taking the size from fstat.
    std::uint8_t buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read cut short by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return hostError(std::error_code(error, std::generic_category()), devicePath, "cannot read");
        }
        if (n == 0) break;
        contents.insert(contents.end(), buffer, buffer + n);
    }
    ::close(fd);
    return {};
}

FsStatus DeviceFileSystem::writeFile(std::string_view devicePath, const void* data, std::size_t size) const {
    if (FsStatus status = refuseRoot(devicePath); !status) return status;
    fs::path host;
    bool found = false;
    if (FsStatus status = resolve(devicePath, host, found); !status) return status;
    // A path to a link writes where the link leads, inside the root; a folder or a read-only file
    // there is refused before AtomicFile is called.
    if (found && describe(host).isFolder)
        return pathError(std::errc::is_a_directory, devicePath, "is a folder");
    if (found && readOnlyFile(host))
        return pathError(std::errc::permission_denied, devicePath, "the file is read-only");
    if (FsStatus status = AtomicFile::write(host, data, size); !status)
        return pathError(std::errc(status.code().value()), devicePath, status.message());
    return {};
}

} // namespace plat
