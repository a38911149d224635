/*
 * Keeps a per-thread stack of LateReplies linked through outer_, so current() returns the
 * innermost one. Each instance collects watches, plus the unsent flag, into a Record that take()
 * hands over. The destructor restores the outer one, so instances must end in reverse order of
 * creation.
 */
#include "core/model/LateReplies.h"

#include <algorithm>
#include <utility>

namespace {
thread_local LateReplies* tInnermost = nullptr;
}

bool LateReplies::Record::taken() const {
    // An empty record is never taken, so a telling that left nothing unanswered reads as not
    // taken.
    return whole_ && !watches_.empty() &&
           std::all_of(watches_.begin(), watches_.end(), [](const auto& w) { return w->answered(); });
}

LateReplies::LateReplies() : outer_(tInnermost) {
    tInnermost = this;
}

LateReplies::~LateReplies() {
    tInnermost = outer_;
}

LateReplies* LateReplies::current() {
    return tInnermost;
}

void LateReplies::keep(std::shared_ptr<Watch> watch) {
    record_.watches_.push_back(std::move(watch));
}

void LateReplies::unsent() {
    record_.whole_ = false;
}

LateReplies::Record LateReplies::take() {
    return std::exchange(record_, Record{});
}
