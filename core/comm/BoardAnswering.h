#pragma once
// Whether one board of a link answers: the frames sent to it since the last frame that came from it
// are counted. From the eighth such frame, sent at least a second after the first of them, the board
// counts as not answering and the observers are told; the next frame from the board turns it back and
// tells them again. A board whose replies come, however late within a request's reply window (shorter
// than the second), answers: a burst of frames sent after a quiet while is no silence. A board that reports
// of its own accord (a measurement stream) answers, and so does one whose frames the line garbles: the board
// speaks, the line is at fault.

#include "core/model/Observable.h"

#include <atomic>
#include <cstdint>

class BoardAnswering : public Observable {
public:
    static constexpr std::uint32_t kSilentAfterSends = 8;
    static constexpr std::uint32_t kSilentAfterMs = 1000;

    // The link closed: nothing is known of the board, so it answers until the frames sent on the link
    // opened again say otherwise (observers are told if that changes the state). Only while no reader
    // runs.
    void restart();
    // Any thread: a frame went out to the board.
    void sent();
    // The reader's thread: a whole frame came from the board.
    void heard();
    // The reader's thread: a frame from the board came with a wrong sum (the line garbled it).
    void lost();

    bool answering() const { return answering_.load(); }
    // The line garbles the board's frames: of a window of kWindowFrames frames, kLosingFrames or more
    // came garbled; a frame that comes kQuietEndMs or more after the last garbled one ends it (a
    // deviation: see the list in docs/architecture.md). Observers are told at both turns.
    bool losingFrames() const { return losing_.load(); }
    static constexpr std::uint32_t kWindowFrames = 16;
    static constexpr std::uint32_t kLosingFrames = 2;
    static constexpr std::uint32_t kQuietEndMs = 10000;
    // The garbled frames from the board so far (a screen tells its own from those before it came).
    std::uint32_t framesLost() const { return framesLost_.load(); }
    // The tick of the last frame from the board, whole or garbled (0: none since start or restart).
    std::uint32_t lastHeardTick() const { return lastHeardTick_.load(); }

private:
    // A frame from the board, whole or garbled.
    void spoke();
    std::atomic<std::uint32_t> unanswered_{0};
    std::atomic<std::uint32_t> firstUnansweredTick_{0}; // the first of them went (0: none)
    std::atomic<std::uint32_t> lastHeardTick_{0};
    std::atomic<bool> answering_{true};
    // One frame more in the window (garbled or not); the reader's thread only.
    void counted(bool garbled);
    std::uint32_t windowFrames_ = 0;
    std::uint32_t windowLost_ = 0;
    std::uint32_t lastLostTick_ = 0;
    std::atomic<bool> losing_{false};
    std::atomic<std::uint32_t> framesLost_{0};
};
