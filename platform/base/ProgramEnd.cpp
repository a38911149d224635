#include "platform/base/ProgramEnd.h"

#include "platform/base/WriteLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr char kSignal = 'S';
constexpr char kAsked = 'A';
constexpr char kFinish = 'F';

// The process's watch: its pipe for the signal handler, the object for everyone else.
std::atomic<int> g_wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");
// The signals raised so far, counted before each is told, so that an ask can say which came before it.
std::atomic<unsigned> g_signals{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "counted in a signal handler");
std::mutex g_currentMutex;
ProgramEnd* g_current = nullptr;

void wake(int fd, char what) {
    if (fd < 0) return;
    ssize_t n = 0;
    do {
        n = ::write(fd, &what, 1);
    } while (n < 0 && errno == EINTR);
}

} // namespace

ProgramEnd::ProgramEnd(Cut cut, std::chrono::milliseconds bound) : cut_(std::move(cut)), bound_(bound) {
    std::lock_guard current(g_currentMutex);
    if (g_current) return;
    signalsBefore_ = g_signals.load();
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    g_current = this;
    g_wakeFd.store(writeFd_);
    thread_ = std::thread([this] { run(); });
}

ProgramEnd::~ProgramEnd() {
    finish();
    std::lock_guard current(g_currentMutex);
    if (g_current == this) {
        g_current = nullptr;
        g_wakeFd.store(-1);
    }
    if (readFd_ >= 0) ::close(readFd_);
    if (writeFd_ >= 0) ::close(writeFd_);
}

void ProgramEnd::finish() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        // A cut under way ends the process: nothing of the orderly end goes on beside it.
        cutEnded_.wait(lock, [this] { return !cutting_ || cutReturned_; });
        finished_ = true;
    }
    wake(writeFd_, kFinish);
    thread_.join();
}

void ProgramEnd::signalled() {
    g_signals.fetch_add(1);
    wake(g_wakeFd.load(), kSignal);
}

void ProgramEnd::ask(Clock::time_point at) {
    std::lock_guard current(g_currentMutex);
    ProgramEnd* end = g_current;
    if (!end) return;
    {
        std::lock_guard lock(end->mutex_);
        if (!end->askedBySignals_) end->askedBySignals_ = g_signals.load() - end->signalsBefore_;
        if (end->askedAt_ && *end->askedAt_ <= at) return;
        end->askedAt_ = at;
    }
    WriteLog::endBegins();
    wake(end->writeFd_, kAsked);
}

void ProgramEnd::cutNow(const char* why) {
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        cutting_ = true;
    }
    cut_(why);
    std::lock_guard lock(mutex_);
    cutReturned_ = true;
    cutEnded_.notify_all();
}

void ProgramEnd::run() {
    for (;;) {
        int timeoutMs = -1;
        {
            std::lock_guard lock(mutex_);
            if (finished_) return;
            if (askedAt_) {
                // Rounded up: poll's milliseconds never end the wait before the bound.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*askedAt_ + bound_ - Clock::now());
                timeoutMs = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            }
        }
        pollfd ready{readFd_, POLLIN, 0};
        const int n = ::poll(&ready, 1, timeoutMs);
        if (n == 0) {
            cutNow("the end's bound ran out");
            return;
        }
        if (n < 0 && errno != EINTR) return;
        char what = 0;
        if (n < 0 || ::read(readFd_, &what, 1) != 1) continue;
        if (what == kFinish) return;
        if (what != kSignal) continue; // an ask: its time is read at the top
        // The signal's own ask (its handling by the program may come first) starts the end; one raised
        // once the end was asked for, by a signal before it or by the program, cuts it.
        bool again = false;
        {
            std::lock_guard lock(mutex_);
            const unsigned ordinal = ++signalsSeen_;
            again = ordinal > 1 || (askedBySignals_ && *askedBySignals_ < ordinal);
            if (const auto now = Clock::now(); !askedAt_ || now < *askedAt_) askedAt_ = now;
        }
        if (again) {
            cutNow("asked to end again while the end waits");
            return;
        }
        WriteLog::endBegins();
    }
}

} // namespace plat
