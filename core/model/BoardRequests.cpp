#include "core/model/BoardRequests.h"

#include "core/model/OwedWork.h"

#include <memory>
#include <utility>

BoardRequests::BoardRequests(std::function<void()> answersWaiting, BoardScheduler& scheduler)
    : scheduler_(scheduler), answersWaiting_(std::move(answersWaiting)) {}

BoardRequests::~BoardRequests() {
    cancelAll();
}

void BoardRequests::cancelAll() {
    scheduler_.forget(this);
    std::lock_guard lock(mutex_);
    answered_.clear();
}

void BoardRequests::post(unsigned lines, Work work, Answer answer, int kind, std::uint32_t limitMs,
                         BoardScheduler::Clock::time_point by) {
    posting();
    // Every end comes back to the owner, answered or not: the queue is busy until then.
    auto ended = [this, answer = std::move(answer)](int result) {
        {
            std::lock_guard lock(mutex_);
            answered_.push_back(Answered{answer, result});
        }
        if (answersWaiting_) answersWaiting_();
    };
    // The request is an ask made now, however late it runs: what it sets is of this moment, and a
    // setting asked anew meanwhile keeps the newer value (OwedWork::AskMade).
    auto asked = [made = OwedWork::nextAskNumber(), work = std::move(work)](plat::Event* cancel) {
        OwedWork::AskMade ask(made);
        return work(cancel);
    };
    scheduler_.post({this, std::move(asked), std::move(ended), kind, limitMs, lines, by});
}

void BoardRequests::postEach(std::vector<Part> parts, Answer answer, int kind) {
    struct Whole {
        std::size_t left;
        int result = 1;
        Answer answer;
    };
    auto whole = std::make_shared<Whole>(Whole{parts.size(), 1, std::move(answer)});
    for (Part& part : parts)
        post(
            part.line, std::move(part.work),
            [whole](int result) {
                if (result != 1) whole->result = 0;
                if (--whole->left == 0 && whole->answer) whole->answer(whole->result);
            },
            kind);
}

void BoardRequests::drop(int kind) {
    scheduler_.drop(this, kind);
}

void BoardRequests::cancel(int kind) {
    scheduler_.cancel(this, kind);
}

bool BoardRequests::busy() const {
    // The lines first: a job leaves them only once its end is among the answers, so an end cannot slip
    // between the two looks.
    if (scheduler_.busy(this)) return true;
    std::lock_guard lock(mutex_);
    return !answered_.empty();
}

void BoardRequests::deliver() {
    for (;;) {
        Answered a;
        {
            std::lock_guard lock(mutex_);
            if (answered_.empty()) return;
            a = std::move(answered_.front());
            answered_.pop_front();
        }
        if (a.answer) a.answer(a.result);
    }
}
