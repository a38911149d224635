#pragma once
// What the commands' enabling rules look at, read once when a menu opens or a command arrives.

#include <cstdint>

struct CommandState {
    bool testRunning = false;    // TestRunning is nonzero
    bool jobOpen = false;        // a job database is open
    bool targetSelected = false; // CurrentTarget is not null
    std::int64_t sequenceId = 0; // the live sequence's database id (0: not stored)
    int testKind = 0;            // ActiveTestKind
    int layout = 0;              // the current screen layout, 0..3
    bool helpExists = false;     // the help contents page or the help page is a file

    // The program's state now (UI thread).
    static CommandState current();
};
