/*
 * Writes one flash record. write takes the 24-bit address from the buffer's first three bytes,
 * clears the stored reply and sends the whole buffer as command 8. parse stores each reply's
 * address and status under the mutex. The command's matches accepts a reply only when it carries
 * the record's address, and write also needs status 0.
 */
#include "core/boards/FlashWrite.h"

#include "core/comm/FramedComm.h"

FlashWrite::FlashWrite(FramedComm& link, int board) : link_(link), board_(board) {
    link_.replies(board_).set(kWrite, this);
}

FlashWrite::~FlashWrite() {
    link_.removeParser(board_, this);
}

int FlashWrite::parse(std::uint8_t, std::uint16_t length, const std::uint8_t* data) {
    if (length < 4 || !data) return 0;
    {
        std::lock_guard lock(mutex_);
        address_ =
            static_cast<std::uint32_t>(data[0]) << 16 | static_cast<std::uint32_t>(data[1]) << 8 | data[2];
        status_ = data[3];
    }
    signalWaiters(0);
    return 1;
}

void FlashWrite::last(std::uint32_t& address, std::uint8_t& status) const {
    std::lock_guard lock(mutex_);
    address = address_;
    status = status_;
}

bool FlashWrite::Write::send() {
    return owner_.link_.sendToBoard(owner_.board_, kWrite, length_, buffer_);
}

// The address answers the request; the status then decides whether the record was written.
bool FlashWrite::Write::matches() {
    // The status is read here but not compared. write checks it after execute.
    std::uint32_t address = 0;
    std::uint8_t status = 0;
    owner_.last(address, status);
    return address == address_;
}

int FlashWrite::write(const std::uint8_t* buffer, std::size_t length, std::uint32_t count,
                      plat::Event* cancel) {
    // A buffer of fewer than three bytes has no address, so nothing is sent and the result is 0.
    if (!buffer || length < 3) return 0;
    const std::uint32_t address =
        static_cast<std::uint32_t>(buffer[0]) << 16 | static_cast<std::uint32_t>(buffer[1]) << 8 | buffer[2];
    {
        std::lock_guard lock(mutex_);
        // 0xFFFFFFFF is outside the 24-bit range, so no address stored before this request can
        // equal the record's address.
        address_ = 0xFFFFFFFFu;
        status_ = 0xFF;
    }
    Write command(*this, buffer, length, address);
    attachWaiter(&command, 0, 0);
    const int answered = command.execute(count, cancel, kTimeoutMs);
    detachWaiter(&command);
    std::uint32_t got = 0;
    std::uint8_t status = 0xFF;
    last(got, status);
    // All three must hold. If no reply was parsed, the reset status 0xFF keeps the result at 0.
    return answered && got == address && status == 0 ? 1 : 0;
}
