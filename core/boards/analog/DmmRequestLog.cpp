/*
 * Notes sent DMM requests in a queue capped at 64 entries and matches each reply to a request. A
 * reply goes to the oldest unanswered request it can answer, with requests still in time tried
 * before overdue ones.
 */
#include "core/boards/analog/DmmRequestLog.h"

void DmmRequestLog::sent(const Request& request) {
    std::lock_guard lock(mutex_);
    sent_.push_back({request, false});
    // Past kRemembered entries the oldest is dropped, whether it was answered or not.
    if (sent_.size() > kRemembered) sent_.pop_front();
}

std::optional<DmmRequestLog::Request>
DmmRequestLog::answered(std::uint32_t now, const std::function<bool(const Request&)>& answers) {
    std::lock_guard lock(mutex_);
    const auto find = [&](bool inTime) {
        for (auto at = sent_.begin(); at != sent_.end(); ++at)
            if (!at->answered && (now - at->request.sentAt <= replyWithinMs_) == inTime &&
                answers(at->request))
                return at;
        return sent_.end();
    };
    auto at = find(true);
    if (at == sent_.end()) at = find(false);
    if (at == sent_.end()) return std::nullopt;
    // Every entry up to and including the match is marked answered, so the skipped requests are
    // taken as having lost their replies.
    for (auto before = sent_.begin(); before != at + 1; ++before)
        before->answered = true;
    return at->request;
}
