#pragma once
// The program's end has one bound, from the moment it was first asked for (the host's signal, the exit,
// Power Off's Yes, the message loop's end): whatever still holds the end then (a silent board's tries,
// a write the card stalls, the registry's close) is left as it is and the process goes. The card stays
// whole: a file is replaced from its temporary in one rename, and the registry's journal keeps each
// value old or new; a write still under way is logged as such (WriteLog). A signal is heard until the
// process goes: one that comes once the end was asked for ends the process at once.
//
// The program makes one ProgramEnd, which keeps the bound on a watch thread of its own, and calls
// finish() when its orderly end is done. With none, asking changes nothing (the libraries' tests).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

class ProgramEnd {
public:
    using Clock = std::chrono::steady_clock;
    // From the first ask to the cut: the process then still has the rest of a second to go, which a busy
    // device needs (docs/benchmarks.md). It leaves Power Off's switch-off its own bound from Yes
    // (DlgPowerOff::kPowerOffBoundMs) and the exit's put-back its own from the exit
    // (TestRunScreen::kRestoreLimitMs, which the cut may end a few milliseconds early).
    static constexpr std::chrono::milliseconds kBound{800};

    // What ends the process at the cut, told why; in the program it does not return (it logs and
    // _exits), so that nothing of the orderly end runs after it.
    using Cut = std::function<void(const char* why)>;

    // Starts the watch and makes it the process's. A second one while the first lives watches nothing.
    explicit ProgramEnd(Cut cut, std::chrono::milliseconds bound = kBound);
    ~ProgramEnd();
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    bool watching() const { return thread_.joinable(); }
    // The orderly end is done: the watch stops. Once the cut has begun, this returns only if the cut
    // does (in tests).
    void finish();

    // The host asked the program to end (SIGTERM, SIGINT). Safe in a signal handler.
    static void signalled();
    // The end asked for at `at`: the bound runs from the first ask; the writes from here on are logged.
    static void ask(Clock::time_point at = Clock::now());

private:
    void run();
    void cutNow(const char* why);

    const Cut cut_;
    const std::chrono::milliseconds bound_;
    int readFd_ = -1;
    int writeFd_ = -1;
    std::mutex mutex_;
    std::condition_variable cutEnded_;
    std::optional<Clock::time_point> askedAt_;
    unsigned signalsBefore_ = 0;             // raised before this watch began
    unsigned signalsSeen_ = 0;               // read from the pipe
    std::optional<unsigned> askedBySignals_; // the signals raised when the program first asked
    bool cutting_ = false;
    bool cutReturned_ = false;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace plat
