/*
 * Opens the pseudo-terminal master, sets it raw, non-blocking and close-on-exec, and records the
 * slave's path. Each failure closes the new descriptor and leaves the object closed, so masterFd
 * stays -1 until open succeeds.
 */
#include "sim/PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

PtyPair::~PtyPair() {
    close();
}

bool PtyPair::open(std::string& error) {
    // Reopening first releases any earlier master and clears its path.
    close();
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        error = std::string("posix_openpt: ") + std::strerror(errno);
        return false;
    }
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        error = std::string("grantpt/unlockpt: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    char name[128];
    if (ptsname_r(fd, name, sizeof name) != 0) {
        error = std::string("ptsname: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Raw on the master side too: no byte of a frame may be translated on its way.
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    const int flags = fcntl(fd, F_GETFL);
    // Non-blocking: reads and writes on the master return EAGAIN instead of waiting.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    master_ = fd;
    slavePath_ = name;
    return true;
}

void PtyPair::close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
    slavePath_.clear();
}

} // namespace sim
