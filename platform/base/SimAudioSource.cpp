#include "platform/base/SimAudioSource.h"

#include "platform/base/Tick.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

SimAudioSource::~SimAudioSource() {
    close();
}

bool SimAudioSource::open(unsigned sampleRate, unsigned channels) {
    close();
    if (sampleRate != kSampleRate || channels != 1) {
        error_ = "the simulator sends 11025 Hz mono only";
        return false;
    }
    sockaddr_un address{};
    if (path_.empty() || path_.size() >= sizeof address.sun_path) {
        error_ = "no simulator audio socket";
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path_.c_str(), path_.size());
    const std::uint32_t connecting = tickCount(); // the line's clock starts after this
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error_ = path_ + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    {
        std::lock_guard lock(io_);
        connectedAt_ = connecting;
        consumed_ = 0;
    }
    closing_ = false;
    fd_ = fd;
    return true;
}

void SimAudioSource::close() {
    closing_ = true;
    if (const int fd = fd_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR); // wakes a reader in poll or recv
    std::lock_guard lock(io_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

bool SimAudioSource::read(std::uint8_t* data, std::size_t length, std::uint32_t& endTick) {
    std::size_t done = 0;
    while (done < length) {
        std::lock_guard lock(io_);
        const int fd = fd_.load();
        if (closing_ || fd < 0) return false;
        if (done == 0) dropOverrun(fd, length);
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) return false;
        const ssize_t got = ::recv(fd, data + done, length - done, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            error_ = got == 0 ? "the simulator closed its audio" : std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(got);
        if (done == length) {
            consumed_ += length;
            endTick = connectedAt_ + static_cast<std::uint32_t>(consumed_ * 1000 / kSampleRate);
        }
    }
    return true;
}

// A sound card records into a ring of its own and loses the oldest audio when nobody reads in time. The
// socket would keep seconds of it instead, and a reader that had been held up (a busy machine) would
// hear the line as it was long ago: whole buffers waiting beyond the newest one or two are dropped, as
// the card's ring would drop them.
void SimAudioSource::dropOverrun(int fd, std::size_t length) {
    int waiting = 0;
    if (length == 0 || ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting <= 0) return;
    // Whole buffers only, so the buffers read stay the pieces the simulator sent.
    const auto waitingBytes = static_cast<std::size_t>(waiting);
    std::size_t excess = waitingBytes > length ? (waitingBytes - length) / length * length : 0;
    std::uint8_t scrap[4096];
    while (excess > 0) {
        const ssize_t got = ::recv(fd, scrap, std::min(excess, sizeof scrap), MSG_DONTWAIT);
        if (got <= 0) return;
        excess -= static_cast<std::size_t>(got);
        consumed_ += static_cast<std::size_t>(got);
    }
}

} // namespace plat
