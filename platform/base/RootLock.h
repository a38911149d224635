#pragma once
// One program a device root: the root's folder is held (flock) for as long as the program runs, so that
// a second start on the same root is refused before it touches anything there (its start-up sweep would
// otherwise take another program's files in the making). The hold is inherited by the programs it starts
// (the VoIP program), which write below the root too: a new start waits until they have ended as well.

#include <filesystem>
#include <string>

namespace plat {

class RootLock {
public:
    RootLock() = default;
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;
    ~RootLock();

    // Holds the root (made when it does not exist yet). False with the reason in `error` when another
    // program holds it or it cannot be opened.
    bool take(const std::filesystem::path& root, std::string& error);
    void release();

private:
    int fd_ = -1;
};

} // namespace plat
