#include "platform/base/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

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
    std::string pattern = (folder / ".vorne-tmpXXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return errnoStatus(errno, "Cannot create a temporary file for", hostPath);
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
