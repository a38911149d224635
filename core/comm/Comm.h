#pragma once
// A serial link: owns its CSerial and the one 8 KB receive buffer. The port's reader thread reads
// straight into the buffer's free tail (Comm is the port's receiver) and hands the bytes to
// processInput (the frame parser in FramedComm). Sending is the derived links' business.
//
// One thread parses a link's input: the reader thread, or update() on the UI thread when the reader is
// not in the middle of it; a parse mutex keeps the two apart so no frame is dispatched twice. Bytes are
// appended and the buffer compacted only under the parse mutex, so they stay put while scanned.

#include "core/comm/CSerial.h"
#include "core/comm/FrameScanner.h"
#include "core/model/Observable.h"
#include "core/model/Observer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

class Comm : public Observer, private CSerial::Receiver {
public:
    static constexpr std::size_t kBufferSize = 8192;

    Comm();
    Comm(const Comm&) = delete;
    Comm& operator=(const Comm&) = delete;
    ~Comm() override;

    // The UI path into the parser (event 1 of the link's own observable).
    void update(std::int32_t eventId) override;
    virtual void close();
    // Opens "COM<port>:" with the link's line settings. True when the port is open.
    virtual bool open();
    // Base: drops every unread byte.
    virtual void processInput();
    // 0 when the bytes went out; an error code when the link is closed or the device failed.
    virtual std::uint32_t write(const std::uint8_t* data, std::size_t length);
    virtual std::uint32_t getLastReceiveTick() const { return lastReceiveTick_.load(); }
    virtual std::uint32_t getLastSendTick() const { return lastSendTick_.load(); }
    virtual void setBaud(std::uint32_t baud, bool reopen);
    virtual std::uint32_t getBaud() const { return baud_; }
    virtual void notifyObservers();
    // Appends bytes from elsewhere (tests, the fuzzer; compacting first) and runs the parser. More than
    // 8,192 bytes: ignored; what does not fit is dropped with a message.
    virtual void addToCommBuffer(const std::uint8_t* data, std::size_t length);
    virtual void logReceived(const std::uint8_t* data, std::size_t length);

    bool isClosed() const { return closed_.load(); }
    int port() const { return port_; }
    std::uint32_t receivedCount() const { return received_.load(); }
    Observable& observable() { return observable_; }
    CSerial& serial() { return serial_; }
    // Unread bytes in the receive buffer (diagnostics and tests).
    std::size_t unreadCount() const;

protected:
    // Hands bytes to the device; a seam for tests that run a link without a port.
    virtual std::uint32_t writeDevice(const std::uint8_t* data, std::size_t length);
    // "%02X " per byte, 16 to a line, each line ending "\r\n"; the first line starts with the tick and
    // the header, later ones with the continuation. At most cap bytes (0 = all). Only with debug output on.
    static void dumpBytes(const char* header, const char* continuation, const std::uint8_t* data,
                          std::size_t length, std::size_t cap);

    Observable observable_;
    std::atomic<std::uint32_t> lastSendTick_{0};
    std::atomic<std::uint32_t> lastReceiveTick_{0};
    std::uint8_t buffer_[kBufferSize] = {};
    std::uint32_t baud_ = 115200;
    int port_ = 1;
    std::uint32_t stopBits_ = 0;
    std::uint32_t parity_ = 0;
    std::uint32_t byteSize_ = 8;
    CSerial serial_;
    std::size_t writeIndex_ = 0;
    std::size_t readIndex_ = 0;
    mutable std::mutex indexMutex_;
    std::atomic<bool> closed_{true};
    std::atomic<std::uint32_t> received_{0};
    FrameScanner::Stamps stamps_;
    std::recursive_mutex parseMutex_; // exactly one thread parses at a time

private:
    // The port's reader thread: reads into the free tail of the buffer and parses what came.
    bool receive(CSerial& port) override;
    // Under both mutexes: drops the consumed bytes so the unread ones start the buffer.
    void compactLocked();
};
