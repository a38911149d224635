#pragma once
// A power cut at a chosen moment: the work runs in a child process that is killed at the k-th step
// SQLite's virtual machine takes on any connection the child opens, counted over all its statements.

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kill_at_step {

inline long& stepsLeft() {
    static long left = 0;
    return left;
}

inline int onStep(void*) {
    if (--stepsLeft() == 0) ::kill(::getpid(), SIGKILL);
    return 0;
}

inline int onOpen(sqlite3* db, const char**, const void*) {
    sqlite3_progress_handler(db, 1, onStep, nullptr);
    return SQLITE_OK;
}

// True when the child was killed before the work ended (step 0: never killed).
inline bool run(long step, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        stepsLeft() = step;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// The steps the whole work takes, counted in a child that is not killed; 0 when it failed.
inline long count(const std::function<void()>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        stepsLeft() = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen));
        work();
        const long steps = -stepsLeft();
        (void)!::write(channel[1], &steps, sizeof steps);
        ::_exit(0);
    }
    ::close(channel[1]);
    long steps = 0;
    if (::read(channel[0], &steps, sizeof steps) != sizeof steps) steps = 0;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return steps;
}

} // namespace kill_at_step
