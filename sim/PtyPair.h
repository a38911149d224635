#pragma once
// One pseudo-terminal pair: the simulator keeps the master; the host opens the slave by its path,
// as it would open a serial port.

#include <string>

namespace sim {

class PtyPair {
public:
    PtyPair() = default;
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    // Opens a master (non-blocking, raw) and unlocks its slave. False with a reason on failure.
    bool open(std::string& error);
    void close();

    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    std::string slavePath_;
};

} // namespace sim
