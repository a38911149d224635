#pragma once
// A UI owner's board requests (BoardRequests) with their answers brought back to the UI thread through
// a message to the queue's message-only window.

#include "core/model/BoardRequests.h"
#include "platform/gui/Window.h"

#include <cstdint>

class BoardRequestQueue : public BoardRequests {
public:
    // On the program's lines of work, or on lines of their own.
    explicit BoardRequestQueue(BoardScheduler& scheduler = BoardScheduler::instance());
    // The requests are cancelled and their answers dropped before the window goes.
    ~BoardRequestQueue() override;

protected:
    // UI thread: the inbox is made with the first request.
    void posting() override;

private:
    class Inbox : public plat::Window {
    public:
        explicit Inbox(BoardRequestQueue& queue) : queue_(queue) {}
        plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    private:
        BoardRequestQueue& queue_;
    };
    // The line's thread: wakes the UI thread.
    void answersWaiting();

    Inbox inbox_{*this};
};
