#pragma once
// One owner's board requests (a screen's, a panel's, the front panel's), sent along the boards' lines
// of work (BoardScheduler), each on the boards it names, in the order asked: the UI thread never waits
// on a board, and a silent board holds only the requests to it. What the poster does with the answer
// runs on the owner's thread (the UI thread) through `deliver`, once its request has ended (answered or
// given up): the request's end calls `answersWaiting` from the line's thread, and the owner then
// calls deliver() on its own thread. Each request is an ask made as it is posted (OwedWork::AskMade): a
// one-byte setting asked anew before it runs keeps the newer value. The last request waiting is
// replaced by the next one of its kind on the same boards (a slider's setting): only the last setting
// matters. Going away, the queue cancels its requests being sent and drops the others and their
// answers.

#include "core/model/BoardLines.h"
#include "core/model/BoardScheduler.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class BoardRequests {
public:
    // On the line's thread: the requests, with the request's cancel object; returns the result.
    using Work = BoardScheduler::Work;
    // On the owner's thread: the result, once the request has ended.
    using Answer = std::function<void(int result)>;

    // answersWaiting: from a line's thread, once an end has come to be delivered.
    explicit BoardRequests(std::function<void()> answersWaiting,
                           BoardScheduler& scheduler = BoardScheduler::instance());
    BoardRequests(const BoardRequests&) = delete;
    BoardRequests& operator=(const BoardRequests&) = delete;
    virtual ~BoardRequests();

    // The boards named (BoardLines) get the work after every earlier request to them. kind 0 is never
    // replaced; with a limit, the request's cancel is set once that many milliseconds have passed from
    // its start, and at `by` at the latest.
    void post(unsigned lines, Work work, Answer answer = {}, int kind = 0,
              std::uint32_t limitMs = plat::kInfinite,
              BoardScheduler::Clock::time_point by = BoardScheduler::Clock::time_point::max());
    // One request a board, each on its own line (so one board's silence never holds the other's part);
    // the answer comes once, after the last part has ended: 1 when every part's result was 1.
    struct Part {
        BoardLines::Line line;
        Work work;
    };
    void postEach(std::vector<Part> parts, Answer answer = {}, int kind = 0);
    // The requests of a kind not yet sent are dropped, with their answers.
    void drop(int kind);
    // The requests of a kind not yet sent are dropped and those being sent are cancelled; their
    // answers still come.
    void cancel(int kind);
    // Cancels the requests being sent and returns once they have ended; drops the others and every
    // answer still to come.
    void cancelAll();
    // Whether a request waits, is sent, or its end has not been delivered yet.
    bool busy() const;
    // On the owner's thread: the answers that came, in order.
    void deliver();

protected:
    // On the owner's thread before a request is posted (where the answers are to come must exist).
    virtual void posting() {}

private:
    struct Answered {
        Answer answer;
        int result = 0;
    };

    BoardScheduler& scheduler_;
    const std::function<void()> answersWaiting_;
    mutable std::mutex mutex_;
    std::deque<Answered> answered_;
};
