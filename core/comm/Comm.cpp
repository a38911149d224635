/*
 * Keeps a link's receive buffer and its serial port. The port's reader thread calls receive(),
 * which reads straight into the free tail of the buffer and then runs processInput();
 * addToCommBuffer() feeds bytes the same way from elsewhere. Two mutexes guard the buffer and are
 * always taken parse first, index second: parseMutex_ for parsing and appending, indexMutex_ for
 * the two indices. Here processInput() marks every unread byte as read.
 */
#include "core/comm/Comm.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <cstring>

Comm::Comm() {
    serial_.setReceiver(this);
}

Comm::~Comm() {
    // The link is detached and its port closed, which stops the reader, before the receiver is
    // cleared.
    observable_.detach(this);
    closed_ = true;
    serial_.close();
    serial_.setReceiver(nullptr);
}

void Comm::update(std::int32_t eventId) {
    (void)eventId;
    // The reader thread parses as bytes arrive; the UI pass only helps when it is idle.
    std::unique_lock parse(parseMutex_, std::try_to_lock);
    // try_to_lock keeps the UI thread from waiting behind a reader that is parsing; the UI thread
    // skips this pass instead.
    if (parse.owns_lock()) processInput();
}

void Comm::close() {
    observable_.detach(this);
    closed_ = true;
    // The port closes first, stopping its reader, before the buffer is emptied.
    serial_.close();
    std::lock_guard parse(parseMutex_);
    stamps_ = {}; // the next session's first incomplete frame starts a wait of its own
    std::lock_guard lock(indexMutex_);
    readIndex_ = writeIndex_ = 0;
}

bool Comm::open() {
    close();
    {
        std::lock_guard lock(indexMutex_);
        readIndex_ = writeIndex_ = 0;
    }
    serial_.setPort(port_);
    serial_.setBaudRate(baud_, false);
    serial_.setParity(parity_, false);
    serial_.setStopBits(stopBits_, false);
    serial_.setByteSize(byteSize_, false);
    closed_ = false;
    const std::uint32_t error = serial_.open();
    if (error != 0) {
        plat::debugRaw("Error opening port %d: %08X\r\n", port_, error);
        plat::logAlways("Comm::open", "Error opening port %d: %08X", port_, error);
        closed_ = true;
        return false;
    }
    // Observers are attached only once the port has opened.
    observable_.attach(this, 1, 1);
    return true;
}

void Comm::processInput() {
    // receive() and addToCommBuffer() call this with parseMutex_ already held on the same thread.
    std::lock_guard parse(parseMutex_);
    std::lock_guard lock(indexMutex_);
    readIndex_ = writeIndex_;
}

std::uint32_t Comm::writeDevice(const std::uint8_t* data, std::size_t length) {
    return serial_.write(data, static_cast<std::uint32_t>(length));
}

std::uint32_t Comm::write(const std::uint8_t* data, std::size_t length) {
    if (closed_.load()) return EBADF; // a closed link sends nothing, and says so
    lastSendTick_ = plat::tickCount();
    return writeDevice(data, length);
}

void Comm::setBaud(std::uint32_t baud, bool reopen) {
    // With reopen, the rate is only stored while the port is closed and is applied by open();
    // without reopen, an open port changes its rate at once.
    if (reopen) close();
    baud_ = baud;
    serial_.setBaudRate(baud, true);
    if (reopen) open();
}

void Comm::notifyObservers() {
    observable_.notify(0);
}

void Comm::logReceived(const std::uint8_t* data, std::size_t length) {
    (void)data;
    (void)length;
}

std::size_t Comm::unreadCount() const {
    std::lock_guard lock(indexMutex_);
    return writeIndex_ - readIndex_;
}

void Comm::compactLocked() {
    if (readIndex_ == writeIndex_) {
        readIndex_ = writeIndex_ = 0;
    } else if (readIndex_ > writeIndex_) {
        plat::debugRaw("Oops, readFrom > writeTo\r\n");
        readIndex_ = writeIndex_ = 0; // nothing between them can be trusted
    } else if (readIndex_ != 0) {
        // Example: read 10 and write 30 move the 20 unread bytes to the front, leaving read 0 and
        // write 20.
        std::memmove(buffer_, buffer_ + readIndex_, writeIndex_ - readIndex_);
        writeIndex_ -= readIndex_;
        readIndex_ = 0;
    }
}

bool Comm::receive(CSerial& port) {
    std::lock_guard parse(parseMutex_);
    std::uint8_t* tail;
    std::size_t space;
    {
        // The index lock is held only to find the tail and is released before the device read, so
        // unreadCount() does not wait on the device.
        std::lock_guard lock(indexMutex_);
        compactLocked();
        tail = buffer_ + writeIndex_;
        space = kBufferSize - writeIndex_;
    }
    if (space == 0) {
        // A full buffer still gets its scan, so an incomplete frame's wait runs out and frees the room.
        processInput();
        // False makes the reader wait kFullBufferWaitMs, with the bytes left in the device.
        return false;
    }
    // Only the parse mutex's holder appends, so the free tail stays ours while the device fills it.
    const std::size_t n = port.readInto(tail, space);
    // When nothing was read (no bytes, a closed peer or a read error), the reader looks at the
    // port's failure itself.
    if (n == 0) return true;
    lastReceiveTick_ = plat::tickCount();
    logReceived(tail, n);
    received_ += static_cast<std::uint32_t>(n);
    {
        std::lock_guard lock(indexMutex_);
        writeIndex_ += n;
    }
    processInput();
    return true;
}

void Comm::addToCommBuffer(const std::uint8_t* data, std::size_t length) {
    // Data larger than the whole buffer is dropped entirely; smaller data is cut to the free
    // space.
    if (length > kBufferSize) return;
    std::lock_guard parse(parseMutex_);
    logReceived(data, length);
    received_ += static_cast<std::uint32_t>(length);
    {
        std::lock_guard lock(indexMutex_);
        compactLocked();
        std::size_t take = length;
        const std::size_t space = kBufferSize - writeIndex_;
        if (take > space) {
            plat::debugRaw("Comm::addToCommBuffer:: buffer overflow %d\r\n", static_cast<int>(take - space));
            take = space;
        }
        std::memcpy(buffer_ + writeIndex_, data, take);
        writeIndex_ += take;
    }
    processInput();
}

void Comm::dumpBytes(const char* header, const char* continuation, const std::uint8_t* data,
                     std::size_t length, std::size_t cap) {
    if (!plat::DebugOutput::enabled() || length == 0) return;
    // A cap of 0 means no cap; every 16 bytes start a new line with the continuation prefix.
    const std::size_t n = (cap != 0 && length > cap) ? cap : length;
    std::string text = plat::formatString(header, plat::tickCount());
    for (std::size_t i = 0; i < n; ++i) {
        if (i != 0 && i % 16 == 0) {
            text += "\r\n";
            text += continuation;
        }
        text += plat::formatString("%02X ", data[i]);
    }
    text += "\r\n";
    plat::DebugOutput::write(text);
}
