#pragma once
// While one lives on a thread, each board request executed there sends its frame once, even with its
// cancel set, and ends unanswered without waiting (BoardCommand::execute). A telling of the boards' asks
// cut by its bound so sends once more what it may have undone, spending no time on the board.

class FrameEach {
public:
    FrameEach();
    ~FrameEach();
    FrameEach(const FrameEach&) = delete;
    FrameEach& operator=(const FrameEach&) = delete;

    // Whether one lives on this thread.
    static bool active();
};
