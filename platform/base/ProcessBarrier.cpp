#include "platform/base/ProcessBarrier.h"

#include <atomic>

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace plat::ProcessBarrier {

namespace {

// The thread sanitizer does not see the barrier: under it both sides use full barriers.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

long membarrier(int command) {
    return ::syscall(__NR_membarrier, command, 0, 0);
}

// The expedited private barrier interrupts only the processors that run this process's threads; a
// process registers for it once.
bool registerOnce() {
    if (kThreadSanitizer) return false;
    const long commands = membarrier(MEMBARRIER_CMD_QUERY);
    if (commands < 0 || !(commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
    return membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

} // namespace

bool available() {
    static const bool registered = registerOnce();
    return registered;
}

void run() {
    if (!available() || membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0)
        std::atomic_thread_fence(std::memory_order_seq_cst);
}

} // namespace plat::ProcessBarrier
