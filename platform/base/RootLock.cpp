/*
 * Holds a device root by taking an exclusive, non-blocking flock on the root directory. The lock
 * stays held until release() or the destructor closes the descriptor.
 */
#include "platform/base/RootLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace plat {

RootLock::~RootLock() {
    release();
}

bool RootLock::take(const std::filesystem::path& root, std::string& error) {
    // Dropping any earlier hold first means a second take() never keeps two roots held.
    release();
    std::error_code ec;
    // A failure here is not reported; the open below gives the reason instead.
    std::filesystem::create_directories(root, ec);
    // Not closed on exec: a program started from here holds the root while it runs.
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        error = "cannot open the device root " + root.string() + ": " + std::strerror(errno);
        return false;
    }
    int rc = 0;
    // The lock call is retried only when a signal interrupted it.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // errno is saved before close() can change it.
        const int why = errno;
        ::close(fd);
        // EWOULDBLOCK means another process already holds the lock.
        error = why == EWOULDBLOCK
                    ? "the device root " + root.string() +
                          " is in use by another vorne (or a program it started); end that "
                          "one first, or give another root with --root"
                    : "cannot hold the device root " + root.string() + ": " + std::strerror(why);
        return false;
    }
    fd_ = fd;
    return true;
}

void RootLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace plat
