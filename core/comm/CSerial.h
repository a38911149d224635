#pragma once
// One serial device: fixed line settings, one reader thread that pushes what arrives straight into its
// receiver's buffer (the link's receive buffer; there is no buffer of the port's own), and a write that
// hands over every byte or reports failure. Port names are the system's ("COM6:"); SerialPortMap turns
// them into host device paths.

#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CSerial {
public:
    using Callback = void (*)(void* context, std::uint32_t code);

    // Takes what the reader thread reads. The link implements it over its receive buffer, so the bytes
    // go from the device into the buffer the frame scanner reads, with no copy in between.
    class Receiver {
    public:
        virtual ~Receiver() = default;
        // Reader thread, when the device has bytes: calls port.readInto with the free space of the
        // buffer (under the receiver's own lock) and keeps what it got. False when there was no room.
        virtual bool receive(CSerial& port) = 0;
    };

    // At most this many bytes are taken from the device per read.
    static constexpr std::size_t kReadSize = 1024;
    static constexpr std::uint32_t kReadTimeoutMs = 1000;
    static constexpr std::uint32_t kWriteTimeoutMs = 1000;
    // How long the reader waits while its receiver has no room (or there is none); the bytes stay in
    // the device meanwhile.
    static constexpr std::uint32_t kFullBufferWaitMs = 500;
    // How long the reader rests after a failed read (closed peer, read error) before it tries again.
    static constexpr std::uint32_t kFailureBackoffMs = 500;

    CSerial();
    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;
    virtual ~CSerial();

    // Line setters: store the value; with apply and an open port, change that one setting on the device.
    virtual void setBaudRate(std::uint32_t baud, bool apply);
    virtual void setParity(std::uint32_t parity, bool apply); // 0 none, 1 odd, 2 even
    virtual void setStopBits(std::uint32_t code, bool apply); // 0 one, 1 one and a half, 2 two
    virtual void setByteSize(std::uint32_t bits, bool apply);
    virtual void setPort(int number); // "COM%d:"
    virtual void setPortName(const char* name);

    // 0 on success, else a nonzero error code (errno); the port is closed again on failure.
    virtual std::uint32_t open();
    virtual void close();
    // Reader thread, from Receiver::receive only: reads what the device holds, at most length bytes
    // (and at most kReadSize), into `into`. How many bytes came; 0 when none did, also when the peer
    // closed or the read failed, which the reader then rests on.
    std::size_t readInto(std::uint8_t* into, std::size_t length);
    // 0 when every byte was handed to the device; else an error code (also when the port is closed).
    virtual std::uint32_t write(const std::uint8_t* data, std::uint32_t length);

    // Take-and-clear of the three status words.
    virtual std::uint32_t takeStatus3();
    virtual std::uint32_t takeStatus1();
    virtual std::uint32_t takeStatus2();
    // Set before open(); null leaves the bytes in the device.
    void setReceiver(Receiver* receiver) { receiver_ = receiver; }
    // The status callback.
    virtual void setCallback(Callback function, void* context);
    // Status setters: store the word and call back with code 4 (first, third) or 2 (second).
    virtual void setStatus1(std::uint32_t value);
    virtual void setStatus2(std::uint32_t value);
    virtual void setStatus3(std::uint32_t value);

    bool isOpen() const { return fd_.load() >= 0; }
    std::uint32_t baudRate() const { return baud_; }
    std::uint32_t parity() const { return parity_; }
    std::uint32_t stopBits() const { return stopBits_; }
    std::uint32_t byteSize() const { return byteSize_; }
    const std::string& portName() const { return portName_; }

protected:
    virtual void readThreadProc();

private:
    // Applies every stored line setting to the open device; false (errno kept) when the device refused.
    bool applyLineSettings(bool announce, const char* getFormat, const char* setFormat);
    void wakeReader();
    void backOff(const char* what, int error);

    std::uint32_t baud_ = 19200;
    std::uint32_t stopBits_ = 0;
    std::uint32_t byteSize_ = 8;
    std::string portName_ = "COM2:";
    std::uint32_t parity_ = 0;
    std::atomic<int> fd_{-1};
    int wakeFd_ = -1; // eventfd that ends a pending poll when the port closes
    plat::Event stopEvent_{plat::Event::Reset::Manual, true};
    plat::Event doneEvent_{plat::Event::Reset::Manual, true};
    std::recursive_mutex ioMutex_; // the descriptor against a close during a write
    std::atomic<Receiver*> receiver_{nullptr};
    std::atomic<Callback> callback_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<std::uint32_t> status1_{0}, status2_{0}, status3_{0};
    plat::Thread reader_;
    std::atomic<std::thread::id> readerId_{};
    // Reader thread only.
    bool failureLogged_ = false;
    const char* failure_ = nullptr; // what the last read ran into, if anything
    int failureError_ = 0;
};
