#pragma once
// Board requests that a UI handler makes (a panel's slider or check, a screen's view toggle or stop),
// sent from a worker of the queue's own, one at a time in the order asked, so the UI thread never waits
// on a board: a silent board holds the requests, never the screen. What the handler does with the
// answer runs back on the UI thread, through a message to the queue's message-only window, once its
// request has ended. The last request waiting is replaced by the next one of its kind (a slider's
// setting): only the last setting matters. Going away, the queue cancels the request being sent
// and drops the others and their answers.

#include "platform/base/Event.h"
#include "platform/gui/Window.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BoardRequestQueue {
public:
    // On the worker: the requests, with the queue's cancel object; returns the request's result.
    using Work = std::function<int(plat::Event* cancel)>;
    // On the UI thread: the result, once the request has ended.
    using Answer = std::function<void(int result)>;

    BoardRequestQueue() = default;
    BoardRequestQueue(const BoardRequestQueue&) = delete;
    BoardRequestQueue& operator=(const BoardRequestQueue&) = delete;
    ~BoardRequestQueue();

    // UI thread. kind 0 is never replaced.
    void post(Work work, Answer answer = {}, int kind = 0);
    // UI thread: whether a request waits, is sent, or its end has not come back through the UI loop yet.
    bool busy() const;

private:
    struct Request {
        Work work;
        Answer answer;
        int kind = 0;
    };
    struct Answered {
        Answer answer;
        int result = 0;
    };
    class Inbox : public plat::Window {
    public:
        explicit Inbox(BoardRequestQueue& queue) : queue_(queue) {}
        plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    private:
        BoardRequestQueue& queue_;
    };

    void threadMain();
    // UI thread: the answers that came, in order.
    void runAnswers();

    Inbox inbox_{*this};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> waiting_;
    std::deque<Answered> answered_;
    bool sending_ = false;
    bool stopping_ = false;
    plat::Event cancel_{plat::Event::Reset::Manual, false};
    std::thread thread_;
};
