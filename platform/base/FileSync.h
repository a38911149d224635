#pragma once
// Every sync of what the program keeps on its card goes through here: plat::AtomicFile's (the file and
// its folder) and the SQLite stores' (the registry, the databases: a file layer over SQLite's own whose
// sync comes here first). A card that stalls a sync holds the thread that asked for it; a test makes
// that happen in user space with a hold: its own (setHold), or VORNE_TEST_SYNC_HOLD_MS in the
// environment (read once), which holds each sync begun once the program's end was asked for that many
// milliseconds first: the card stalling the writes the end waits for.

#include <functional>

namespace plat {

class FileSync {
public:
    // fsync(fd) once the hold has let it go: 0, or -1 with errno.
    static int sync(int fd);
    // What each sync waits for first (tests); empty: nothing but the environment's hold.
    static void setHold(std::function<void()> hold);
    // The hold alone (the SQLite layer's sync calls it before SQLite's own).
    static void hold();
    // Makes the SQLite layer the default for every store the process opens from here on; once.
    static void installForSqlite();
};

} // namespace plat
