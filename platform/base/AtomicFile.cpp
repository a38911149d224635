#include "platform/base/AtomicFile.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kTemporaryPrefix = ".vorne-tmp";
constexpr std::size_t kUniqueChars = 6; // mkstemp's XXXXXX

// The temporaries this process is filling now (device and inode): a sweep for leftovers passes them by.
using FileId = std::pair<dev_t, ino_t>;
std::mutex gLiveMutex;
std::multiset<FileId> gLive;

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
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

template <class Fill> FsStatus AtomicFile::replace(const std::filesystem::path& hostPath, Fill&& fill) {
    const std::filesystem::path folder = hostPath.parent_path();
    std::string pattern =
        (folder / (std::string(kTemporaryPrefix) + std::string(kUniqueChars, 'X'))).string();
    FileId id{};
    int fd = -1;
    {
        std::lock_guard lock(gLiveMutex);
        fd = ::mkstemp(pattern.data());
        if (fd < 0) return errnoStatus(errno, "Cannot create a temporary file for", hostPath);
        struct stat info {};
        if (::fstat(fd, &info) == 0) id = {info.st_dev, info.st_ino};
        gLive.insert(id);
    }
    struct Unlist {
        FileId id;
        ~Unlist() {
            std::lock_guard lock(gLiveMutex);
            gLive.erase(gLive.find(id));
        }
    } unlist{id};
    ::fchmod(fd, 0644);
    int error = fill(fd);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(pattern.c_str(), hostPath.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        return errnoStatus(error, "Cannot write", hostPath);
    }
    syncFolder(folder);
    return {};
}

bool AtomicFile::isTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kUniqueChars || !name.starts_with(kTemporaryPrefix))
        return false;
    for (char c : name.substr(kTemporaryPrefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

int AtomicFile::removeLeftovers(const std::filesystem::path& hostFolder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(hostFolder, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryName(it->path().filename().string())) found.push_back(it->path());
    int removed = 0;
    std::lock_guard lock(gLiveMutex);
    for (const fs::path& file : found) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (gLive.contains(FileId{info.st_dev, info.st_ino})) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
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
