/*
 * Keeps a board's last reported flash address and status under a mutex.
 */
#include "core/boards/shared/FlashReport.h"

std::uint32_t FlashReport::address() const {
    std::lock_guard lock(mutex_);
    return address_;
}

std::uint8_t FlashReport::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

int FlashReport::store(std::uint16_t length, const std::uint8_t* data) {
    // Short replies are not taken and release no waiter.
    if (length < 4 || !data) return 0;
    const std::uint32_t address = address24(data);
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        if (address != address_ || data[3] != status_) {
            address_ = address;
            status_ = data[3];
            changed = true;
        }
    }
    // Observers are told after the lock is released, and waiters are released even for an
    // unchanged reply.
    if (changed) notify(0);
    signalWaiters(0);
    return 1;
}
