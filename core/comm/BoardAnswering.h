#pragma once
// Whether one board of a link answers: the frames sent to it since the last frame that came from it
// are counted. From the eighth such frame, sent at least a second after the board was last heard, the
// board counts as not answering and the observers are told; the next frame from the board turns it
// back and tells them again. A board that reports of its own accord (a measurement stream) answers.

#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>

class BoardAnswering : public Observable {
public:
    static constexpr std::uint32_t kSilentAfterSends = 8;
    static constexpr std::uint32_t kSilentAfterMs = 1000;

    // Any thread: a frame went out to the board.
    void sent();
    // The reader's thread: a whole frame came from the board.
    void heard();

    bool answering() const { return answering_.load(); }

private:
    std::atomic<std::uint32_t> unanswered_{0};
    std::atomic<std::uint32_t> lastHeardTick_{0};
    std::atomic<bool> answering_{true};
};
