#include "sim/Link.h"

#include "sim/LineGarble.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {
// 115200 baud with start and stop bit: ten bit times a byte.
constexpr auto kByteTime = std::chrono::nanoseconds(1000000000LL * 10 / 115200);
constexpr int kBackOffMs = 100;       // while nobody has the slave open
constexpr int kWriteTimeoutMs = 1000; // a host that stops reading loses the frame, not the link

std::uint32_t nowMs() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::vector<std::string> addressesOf(const std::vector<Board*>& boards) {
    std::vector<std::string> out;
    for (const Board* b : boards)
        out.push_back(b->requestAddress());
    return out;
}
} // namespace

Link::Link(std::string name, std::vector<Board*> boards, FrameLog& log, std::uint32_t seed)
    : name_(std::move(name)), boards_(std::move(boards)), log_(log), codec_(addressesOf(boards_)),
      random_(seed) {}

Link::~Link() {
    stop();
}

bool Link::start(std::string& error) {
    stop();
    {
        std::lock_guard lock(sendMutex_);
        if (!pty_.open(error)) return false;
        if (pipe2(stopPipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
            error = "pipe2 failed";
            pty_.close();
            return false;
        }
    }
    reader_ = std::thread([this] { run(); });
    return true;
}

void Link::stop() {
    if (reader_.joinable()) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &c, 1);
        reader_.join();
    }
    // The boards' own timers and the key script send from their threads: close between two frames
    // (a write waiting for room on the line ends on the stop byte).
    std::lock_guard lock(sendMutex_);
    for (int& fd : stopPipe_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    pty_.close();
}

void Link::setFaults(const FaultSettings& faults) {
    std::lock_guard lock(faultMutex_);
    faults_ = faults;
}

FaultSettings Link::faults() const {
    std::lock_guard lock(faultMutex_);
    return faults_;
}

bool Link::waitStop(int ms) const {
    pollfd p{stopPipe_[0], POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

void Link::run() {
    std::uint8_t chunk[4096];
    bool told = false; // the closed peer is reported once
    for (;;) {
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {pty_.masterFd(), POLLIN, 0}};
        const int r = ::poll(fds, 2, 100);
        if (r < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (r <= 0 || !(fds[1].revents & POLLIN)) {
            // POLLHUP alone: nobody has the slave open. Back off rather than spin on it.
            if (fds[1].revents & (POLLHUP | POLLERR)) {
                if (!told) log_.note(name_ + ": waiting for the host to open " + pty_.slavePath());
                told = true;
                if (waitStop(kBackOffMs)) break;
            }
            for (const Frame& f : codec_.feed({}, nowMs()))
                handle(f); // gives up stale partial frames
            continue;
        }
        const ssize_t n = ::read(pty_.masterFd(), chunk, sizeof chunk);
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (waitStop(kBackOffMs)) break;
            continue;
        }
        bytesReceived_ += static_cast<std::size_t>(n);
        if (faults().pace) {
            // The host's bytes come in no faster than the line carries them, so a paced link is slow
            // both ways.
            const auto now = std::chrono::steady_clock::now();
            if (inLineFree_ < now) inLineFree_ = now;
            inLineFree_ += kByteTime * static_cast<long>(n);
            std::this_thread::sleep_until(inLineFree_);
        }
        const auto frames = codec_.feed({chunk, static_cast<std::size_t>(n)}, nowMs());
        badFrames_ = codec_.badSums();
        droppedBytes_ = codec_.droppedBytes();
        for (const Frame& f : frames)
            handle(f);
    }
}

void Link::handle(const Frame& frame) {
    for (Board* board : boards_) {
        if (board->requestAddress() != frame.address) continue;
        log_.add(board->name(), FrameLogEntry::Direction::ToBoard, frame.command, frame.data);
        const auto reply = board->handle(frame.command, frame.data);
        if (!reply) return;
        const std::uint32_t delay = faults().delayMs;
        if (delay > 0 && waitStop(static_cast<int>(delay))) return;
        send(*board, *reply);
        return;
    }
}

std::uint8_t Link::unknownCode(const Board& board) const {
    for (int c = 255; c > 0; --c)
        if (!board.accepts(static_cast<std::uint8_t>(c))) return static_cast<std::uint8_t>(c);
    return 0;
}

bool Link::send(Board& board, const Reply& reply) {
    if (board.silent()) return false; // a silent board sends nothing at all, its reports neither
    const FaultSettings f = faults();
    std::lock_guard lock(sendMutex_);
    if (pty_.masterFd() < 0) return false; // stopped
    const std::uint64_t startedUs = log_.now();
    const bool sent = writeLine(applyFaults(board, reply, f), f);
    if (sent) {
        board.countReplySent();
        log_.add(board.name(), FrameLogEntry::Direction::FromBoard, reply.code, reply.data, startedUs);
    }
    return sent;
}

// Builds the bytes that go on the line for one frame, faults included. Runs under the send lock.
std::vector<std::uint8_t> Link::applyFaults(Board& board, const Reply& reply, const FaultSettings& f) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<std::uint8_t> out;
    if (f.unknownCodeRate > 0 && chance(random_) < f.unknownCodeRate) {
        const std::uint8_t junk[1] = {0};
        out = FrameCodec::encode(board.replyAddress(), unknownCode(board), junk);
    }
    std::vector<std::uint8_t> frame = FrameCodec::encode(board.replyAddress(), reply.code, reply.data);
    if (f.badSumRate > 0 && chance(random_) < f.badSumRate) frame.back() ^= 0x5A;
    out.insert(out.end(), frame.begin(), frame.end());
    return LineGarble::apply(out, f.garbleRate, random_);
}

bool Link::writeLine(const std::vector<std::uint8_t>& bytes, const FaultSettings& f) {
    if (!f.pace && !f.splitBytes) return writeAll(bytes.data(), bytes.size());
    const std::size_t step = f.splitBytes ? 1 : 8;
    auto now = std::chrono::steady_clock::now();
    if (lineFree_ < now) lineFree_ = now;
    for (std::size_t i = 0; i < bytes.size(); i += step) {
        const std::size_t n = std::min(step, bytes.size() - i);
        if (f.pace) {
            std::this_thread::sleep_until(lineFree_);
            lineFree_ += kByteTime * static_cast<long>(n);
        } else if (i > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // lets the host read each byte alone
        }
        if (!writeAll(bytes.data() + i, n)) return false;
    }
    return true;
}

bool Link::writeAll(const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(pty_.masterFd(), data, n);
        if (w > 0) {
            data += w;
            n -= static_cast<std::size_t>(w);
            bytesSent_ += static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd p[2] = {{pty_.masterFd(), POLLOUT, 0}, {stopPipe_[0], POLLIN, 0}};
            if (::poll(p, 2, kWriteTimeoutMs) <= 0 || p[1].revents) return false;
            continue;
        }
        return false; // EIO: nobody has the slave open
    }
    return true;
}

} // namespace sim
