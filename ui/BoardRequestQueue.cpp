#include "ui/BoardRequestQueue.h"

#include "platform/base/Messages.h"

#include <utility>

namespace {
// The inbox's one message: answers are waiting.
constexpr std::uint32_t kAnswers = plat::WM_APP + 1;
} // namespace

BoardRequestQueue::~BoardRequestQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.clear();
    }
    cancel_.set();
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (inbox_.exists()) inbox_.destroyWindow();
}

void BoardRequestQueue::post(Work work, Answer answer, int kind) {
    if (!inbox_.exists()) inbox_.createMessageOnly();
    {
        std::lock_guard lock(mutex_);
        // Only the last one waiting is replaced: a request of another kind between them keeps its place.
        if (kind != 0 && !waiting_.empty() && waiting_.back().kind == kind)
            waiting_.back() = Request{std::move(work), std::move(answer), kind};
        else
            waiting_.push_back(Request{std::move(work), std::move(answer), kind});
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { threadMain(); });
    wake_.notify_one();
}

bool BoardRequestQueue::busy() const {
    std::lock_guard lock(mutex_);
    return sending_ || !waiting_.empty() || !answered_.empty();
}

void BoardRequestQueue::threadMain() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        Request request = std::move(waiting_.front());
        waiting_.pop_front();
        sending_ = true;
        lock.unlock();
        const int result = request.work(&cancel_);
        lock.lock();
        sending_ = false;
        if (stopping_) return;
        // Every end comes back through the UI loop, answered or not: the queue is busy until then.
        answered_.push_back(Answered{std::move(request.answer), result});
        inbox_.postMessage(kAnswers);
    }
}

void BoardRequestQueue::runAnswers() {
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

plat::LResult BoardRequestQueue::Inbox::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != kAnswers) return plat::Window::windowProc(message, w, l);
    queue_.runAnswers();
    return 0;
}
