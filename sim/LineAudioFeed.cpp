/*
 * Serves rendered line audio from a thread of its own. start picks a unique socket path, listens
 * and launches run, which waits in poll on a stop pipe and on the listener, takes readers and
 * sends each chunk once the stream clock makes it due. stop wakes that thread through the pipe,
 * joins it, closes the descriptors and removes the socket file; the destructor calls it.
 */
#include "sim/LineAudioFeed.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim {

LineAudioFeed::~LineAudioFeed() {
    stop();
}

bool LineAudioFeed::start(std::string& error) {
    // A second start first shuts down the running one.
    stop();
    static std::atomic<int> serial{0};
    const char* tmp = std::getenv("TMPDIR");
    // The process id and a per-process counter keep each start's path apart.
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorne-sim-audio-" + std::to_string(::getpid()) + "-" +
            std::to_string(++serial) + ".sock";
    sockaddr_un address{};
    if (path_.size() >= sizeof address.sun_path) {
        error = "audio socket path too long: " + path_;
        return false;
    }
    ::unlink(path_.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    address.sun_family = AF_UNIX;
    // The address was zeroed and the path is shorter than sun_path, so the copy stays terminated.
    std::memcpy(address.sun_path, path_.c_str(), path_.size());
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 2) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        error = "audio socket " + path_ + ": " + std::strerror(errno);
        stop();
        return false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void LineAudioFeed::stop() {
    if (stopPipe_[1] >= 0) {
        // A byte in the pipe wakes run's poll, which then leaves its loop.
        const char c = 1;
        (void)!::write(stopPipe_[1], &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (int* fd : {&listener_, &stopPipe_[0], &stopPipe_[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    if (!path_.empty()) ::unlink(path_.c_str());
}

void LineAudioFeed::run() {
    using Clock = std::chrono::steady_clock;
    int client = -1;
    Clock::time_point started{};
    std::uint64_t sent = 0;
    std::array<std::uint8_t, 1024> chunk{};
    for (;;) {
        int waitMs = 200;
        if (client >= 0) {
            // Byte k is due k/11025 s after the reader came, so after 1024 bytes the next chunk is
            // due at 92879 µs.
            const auto due = started + std::chrono::microseconds(sent * 1000000 / LineAudio::kSampleRate);
            waitMs = static_cast<int>(std::max<long long>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
        }
        pollfd p[2] = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        // With no reader poll waits 200 ms; otherwise it waits until the next chunk is due.
        if (::poll(p, 2, waitMs) < 0 && errno != EINTR) break;
        if (p[0].revents) break;
        if (p[1].revents & POLLIN) {
            const int fresh = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fresh >= 0) {
                if (client >= 0) ::close(client);
                client = fresh;
                started = Clock::now();
                sent = 0;
            }
        }
        if (client < 0) continue;
        if (Clock::now() < started + std::chrono::microseconds(sent * 1000000 / LineAudio::kSampleRate))
            continue;
        audio_.render(chunk.data(), chunk.size());
        // MSG_NOSIGNAL turns a closed reader into an error instead of a signal, and a failed or
        // short send drops the reader.
        if (::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(chunk.size())) {
            ::close(client);
            client = -1;
            continue;
        }
        sent += chunk.size();
    }
    if (client >= 0) ::close(client);
}

} // namespace sim
