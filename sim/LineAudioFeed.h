#pragma once
// Serves the simulator's line audio on a Unix stream socket at the line's pace: 11,025 bytes a second
// in 1,024-byte pieces to the one connected reader (a new reader takes over). Nothing is sent while no
// reader is connected, so a reader always hears the present, never a backlog. The clock starts as the
// reader is taken and no piece leaves before its place in the stream: the host dates what it reads by
// that (SimAudioSource).

#include "sim/LineAudio.h"

#include <atomic>
#include <string>
#include <thread>

namespace sim {

class LineAudioFeed {
public:
    explicit LineAudioFeed(LineAudio& audio) : audio_(audio) {}
    LineAudioFeed(const LineAudioFeed&) = delete;
    LineAudioFeed& operator=(const LineAudioFeed&) = delete;
    ~LineAudioFeed();

    // Listens on a fresh socket path; false with a reason.
    bool start(std::string& error);
    void stop();
    const std::string& path() const { return path_; }

private:
    void run();

    LineAudio& audio_;
    std::string path_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace sim
