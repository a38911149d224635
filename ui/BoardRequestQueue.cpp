#include "ui/BoardRequestQueue.h"

#include "platform/base/Messages.h"

#include <utility>

namespace {
// The inbox's one message: answers are waiting.
constexpr std::uint32_t kAnswers = plat::WM_APP + 1;
} // namespace

BoardRequestQueue::~BoardRequestQueue() {
    cancelAll();
    if (inbox_.exists()) inbox_.destroyWindow();
}

void BoardRequestQueue::cancelAll() {
    BoardScheduler::instance().forget(this);
    std::lock_guard lock(mutex_);
    answered_.clear();
}

void BoardRequestQueue::post(Work work, Answer answer, int kind, std::uint32_t limitMs) {
    if (!inbox_.exists()) inbox_.createMessageOnly();
    // Every end comes back through the UI loop, answered or not: the queue is busy until then.
    auto ended = [this, answer = std::move(answer)](int result) {
        {
            std::lock_guard lock(mutex_);
            answered_.push_back(Answered{answer, result});
        }
        inbox_.postMessage(kAnswers);
    };
    BoardScheduler::instance().post({this, std::move(work), std::move(ended), kind, limitMs});
}

void BoardRequestQueue::drop(int kind) {
    BoardScheduler::instance().drop(this, kind);
}

bool BoardRequestQueue::busy() const {
    // The line first: it lets a job go only once its end is among the answers, so an end cannot slip
    // between the two looks.
    if (BoardScheduler::instance().busy(this)) return true;
    std::lock_guard lock(mutex_);
    return !answered_.empty();
}

void BoardRequestQueue::runAnswers() {
    for (;;) {
        Answered a;
        {
            std::lock_guard lock(mutex_);
            if (answered_.empty()) break;
            a = std::move(answered_.front());
            answered_.pop_front();
        }
        if (a.answer) a.answer(a.result);
    }
    if (idle_ && !busy()) idle_();
}

plat::LResult BoardRequestQueue::Inbox::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != kAnswers) return plat::Window::windowProc(message, w, l);
    queue_.runAnswers();
    return 0;
}
