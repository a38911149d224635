/*
 * Erases a board's flash. erase sets the stored status to 0xFF, sends an all-zero erase request
 * through a local command attached as a waiter, and returns 1 only when an answer came and its
 * status byte is 0. parse is registered for codes 6 and 7 and copies each 4-byte reply under the
 * mutex.
 */
#include "core/boards/FlashErase.h"

#include "core/comm/FramedComm.h"

#include <algorithm>

FlashErase::FlashErase(FramedComm& link, int board) : link_(link), board_(board) {
    link_.replies(board_).setRange(kErase, kQuery, this);
}

FlashErase::~FlashErase() {
    link_.removeParser(board_, this);
}

int FlashErase::parse(std::uint8_t, std::uint16_t length, const std::uint8_t* data) {
    // A reply shorter than 4 bytes is refused, and the previous reply stays.
    if (length < 4 || !data) return 0;
    {
        std::lock_guard lock(mutex_);
        std::copy(data, data + 4, reply_.begin());
    }
    signalWaiters(0);
    return 1;
}

std::uint8_t FlashErase::status() const {
    std::lock_guard lock(mutex_);
    return reply_[3];
}

bool FlashErase::Erase::send() {
    const std::uint8_t data[4] = {0, 0, 0, 0};
    return owner_.link_.sendToBoard(owner_.board_, kErase, sizeof data, data);
}

int FlashErase::erase(std::uint32_t count, plat::Event* cancel) {
    {
        std::lock_guard lock(mutex_);
        // This reset comes before sending, so a 0 status left by an earlier reply cannot make this
        // erase look done.
        reply_ = {0, 0, 0, 0xFF};
    }
    Erase command(*this);
    attachWaiter(&command, 0, 0);
    const int answered = command.execute(count, cancel, kTimeoutMs);
    detachWaiter(&command);
    return answered && status() == 0 ? 1 : 0;
}
