/*
 * Turns the request base's answers into one posted message to a message-only inbox window, which
 * is made on the first posting. The inbox's procedure then calls deliver() on the UI thread.
 */
#include "ui/BoardRequestQueue.h"

#include "platform/base/Messages.h"

namespace {
// The inbox's one message: answers are waiting.
constexpr std::uint32_t kAnswers = plat::WM_APP + 1;
} // namespace

BoardRequestQueue::BoardRequestQueue(BoardScheduler& scheduler)
    : BoardRequests([this] { answersWaiting(); }, scheduler) {}

BoardRequestQueue::~BoardRequestQueue() {
    // Requests are cancelled first, so no answer is left to post to an inbox that is already
    // destroyed.
    cancelAll();
    if (inbox_.exists()) inbox_.destroyWindow();
}

void BoardRequestQueue::posting() {
    if (!inbox_.exists()) inbox_.createMessageOnly();
}

void BoardRequestQueue::answersWaiting() {
    inbox_.postMessage(kAnswers);
}

plat::LResult BoardRequestQueue::Inbox::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    if (message != kAnswers) return plat::Window::windowProc(message, w, l);
    queue_.deliver();
    return 0;
}
