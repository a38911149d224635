#pragma once
// Board work the UI thread has to wait for, sent along the line of board work (BoardScheduler) in its
// place after what was sent before: meanwhile the UI thread turns a nested event loop that paints and
// serves posted and sent messages (notifications, other workers' modal requests) but takes no taps, so
// a silent board cannot freeze the screen. The front-panel keys are posted messages and are served too:
// what they must not reach meanwhile the caller keeps from them (the main screen, during the decoder
// install). Returns once the work has ended. Only the decoder install waits so (its boards parked
// before its dialog, put back after); every other board request is waited for by nobody
// (BoardRequestQueue).

#include "core/model/BoardScheduler.h"

#include <functional>

class BoardWorkWait {
public:
    using Work = std::function<void(plat::Event* cancel)>;

    // UI thread. The work gets its request's cancel object.
    static void run(const Work& work);
};
