/*
 * One lock-free process-wide flag that a signal handler can set and any thread later reads or
 * resets.
 */
#include "platform/base/QuitRequest.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<bool> gAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "asked from a signal handler");
} // namespace

void QuitRequest::ask() {
    gAsked.store(true);
}

bool QuitRequest::asked() {
    return gAsked.load();
}

void QuitRequest::clear() {
    gAsked.store(false);
}

} // namespace plat
