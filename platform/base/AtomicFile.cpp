#include "platform/base/AtomicFile.h"

#include "platform/base/FileSync.h"
#include "platform/base/WriteLog.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kTemporaryPrefix = ".vorne-tmp";
constexpr std::size_t kUniqueChars = 6; // mkstemp's XXXXXX

constexpr int kCreateTries = 8; // a sweep that took the new name before its lock: a fresh name

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the name still names the file open on fd (a sweep may have removed it meanwhile).
bool stillNamed(int fd, const char* path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path, &named) == 0 && sameFile(open, named);
}

FsStatus errnoStatus(int error, const std::string& what, const std::filesystem::path& path) {
    return FsStatus(std::error_code(error, std::generic_category()),
                    what + " \"" + path.string() + "\": " + std::generic_category().message(error));
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder so that the rename itself survives a power cut.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        FileSync::sync(fd);
        ::close(fd);
    }
}

} // namespace

template <class Fill> FsStatus AtomicFile::replace(const std::filesystem::path& hostPath, Fill&& fill) {
    const std::filesystem::path folder = hostPath.parent_path();
    WriteLog::Write logged(hostPath.string(),
                           "the card keeps the old file or the new one, whole; a temporary left goes at the "
                           "next start");
    std::string pattern =
        (folder / (std::string(kTemporaryPrefix) + std::string(kUniqueChars, 'X'))).string();
    const int fd = createHeld(pattern);
    if (fd < 0) {
        FsStatus status = errnoStatus(errno, "Cannot create a temporary file for", hostPath);
        logged.done(false, status.message());
        return status;
    }
    ::fchmod(fd, 0644);
    int error = fill(fd);
    if (error == 0 && FileSync::sync(fd) != 0) error = errno;
    // Renamed (or removed) while still held: a sweep never takes the finished temporary. The contents
    // reached the disk with the fsync; the close has nothing more to report.
    if (error == 0 && ::rename(pattern.c_str(), hostPath.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(pattern.c_str());
    ::close(fd);
    if (error != 0) {
        FsStatus status = errnoStatus(error, "Cannot write", hostPath);
        logged.done(false, status.message());
        return status;
    }
    syncFolder(folder);
    logged.done(true);
    return {};
}

bool AtomicFile::isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kUniqueChars || !name.starts_with(kTemporaryPrefix))
        return false;
    for (char c : name.substr(kTemporaryPrefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int AtomicFile::createHeld(std::string& pattern) {
    const std::string shape = pattern;
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        pattern = shape;
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return -1;
        // The lock is waited for: a sweep holds it only while it removes the file.
        int locked = 0;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0 && stillNamed(fd, pattern.c_str())) return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool AtomicFile::removeUnlessHeld(const std::filesystem::path& file, const std::filesystem::path& holder) {
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    const int fd = ::open(holder.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT && ::unlink(file.c_str()) == 0; // the holder is gone: a leftover
    bool removed = false;
    struct stat open {};
    // Removed only while this sweep holds the lock, and only the file it looked at.
    if (::fstat(fd, &open) == 0 && S_ISREG(open.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamed(fd, holder.c_str())) {
        struct stat now {};
        removed = ::lstat(file.c_str(), &now) == 0 && sameFile(now, named) && ::unlink(file.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

int AtomicFile::removeLeftovers(const std::filesystem::path& hostFolder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryName(it->path().filename().string()) && removeUnlessHeld(it->path())) ++removed;
    return removed;
}

FsStatus AtomicFile::write(const std::filesystem::path& hostPath, const void* data, std::size_t size) {
    return replace(hostPath,
                   [&](int fd) { return writeAll(fd, static_cast<const char*>(data), size) ? 0 : errno; });
}

FsStatus AtomicFile::copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errnoStatus(errno, "Cannot open", from);
    FsStatus status = replace(to, [&](int fd) {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) {
                // The copy keeps the source's last-write time, as the device's copies do.
                struct stat info {};
                if (::fstat(in, &info) != 0) return errno;
                const struct timespec times[2] = {info.st_atim, info.st_mtim};
                return ::futimens(fd, times) == 0 ? 0 : errno;
            }
            if (!writeAll(fd, buffer.data(), static_cast<std::size_t>(n))) return errno;
        }
    });
    ::close(in);
    return status;
}

} // namespace plat
