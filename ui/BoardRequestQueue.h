#pragma once
// The UI's part of the board work (BoardScheduler): a screen's or a dialog's board requests, its
// set-up and its put-back are posted here and go along the program's one line of board work, in the
// order asked, so the UI thread never waits on a board: a silent board holds the requests, never the
// screen or the operator's keys. What the poster does with the answer runs back on the UI thread,
// through a message to the queue's message-only window, once its request has ended (answered or given
// up); once nothing of the queue's waits, runs or has an answer to come, `whenIdle` is called. The last
// request waiting is replaced by the next one of its kind (a slider's setting): only the last setting
// matters. Going away, the queue cancels its request being sent and drops the others and their answers.

#include "core/model/BoardScheduler.h"
#include "platform/base/Event.h"
#include "platform/gui/Window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class BoardRequestQueue {
public:
    // On the scheduler's thread: the requests, with the request's cancel object; returns the result.
    using Work = BoardScheduler::Work;
    // On the UI thread: the result, once the request has ended.
    using Answer = std::function<void(int result)>;

    BoardRequestQueue() = default;
    BoardRequestQueue(const BoardRequestQueue&) = delete;
    BoardRequestQueue& operator=(const BoardRequestQueue&) = delete;
    ~BoardRequestQueue();

    // UI thread: the one call through which board work is sent. kind 0 is never replaced; with a
    // limit, the request's cancel is set once that many milliseconds have passed from its start.
    void post(Work work, Answer answer = {}, int kind = 0, std::uint32_t limitMs = plat::kInfinite);
    // UI thread: the requests of a kind not yet sent are dropped, with their answers.
    void drop(int kind);
    // UI thread: cancels the request being sent and returns once it has ended; drops the others and
    // every answer still to come.
    void cancelAll();
    // UI thread: whether a request waits, is sent, or its end has not come back through the UI loop yet.
    bool busy() const;
    // UI thread: called once the queue has turned from busy to idle.
    void whenIdle(std::function<void()> idle) { idle_ = std::move(idle); }

private:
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

    // UI thread: the answers that came, in order.
    void runAnswers();

    Inbox inbox_{*this};
    mutable std::mutex mutex_;
    std::deque<Answered> answered_;
    std::function<void()> idle_;
};
