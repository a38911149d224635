/*
 * Tests the serial port class and its port-name map against a pseudo-terminal. PtyPair maps
 * "COM9:" to the slave side, so CSerial opens it while the test writes and reads the master end.
 * Receiver plays the link: the port's reader thread calls it, it pulls bytes with readInto, and it
 * signals an auto-reset event so the test thread can wait for a byte count. CapturedLog redirects
 * debug output for one test and undoes that in its destructor; it has to outlive the port, because
 * the reader thread logs. The cases cover defaults and failed opens, short reads and long writes,
 * back-pressure from a full receiver, shutting down a reader blocked in poll, and a closed peer.
 */
#include "core/comm/CSerial.h"
#include "core/comm/SerialPortMap.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A pseudo-terminal pair: the test holds the master, CSerial opens the slave as "COM9:".
class PtyPair {
public:
    PtyPair() {
        // O_NOCTTY keeps the master from becoming the process's controlling terminal.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The slave can only be opened after grantpt and unlockpt both succeed, so the mapping is
        // made only then; if any step fails, ok() reports false.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            SerialPortMap::set("COM9:", ::ptsname(master_));
    }
    ~PtyPair() {
        closeMaster();
        // Clearing the mapping leaves "COM9:" unmapped again, so state does not leak into later
        // tests.
        SerialPortMap::set("COM9:", "");
    }
    // Both halves must hold: an open master and a non-empty mapping for "COM9:".
    bool ok() const { return master_ >= 0 && !SerialPortMap::lookup("COM9:").empty(); }
    void send(const std::string& s) {
        // A failed ASSERT here returns from send only, not from the calling test; gtest still
        // records the failure.
        ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    // Reads until `count` bytes came or a second passed.
    std::string receive(std::size_t count) {
        std::string out;
        // The deadline is five seconds from the call. Each poll waits at most 100 ms, so the
        // deadline is rechecked often. One read may bring up to 4096 bytes, so the result can be
        // longer than count, or shorter if time ran out.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char buf[4096];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0) out.append(buf, static_cast<std::size_t>(n));
            }
        }
        return out;
    }
    void closeMaster() {
        // Resetting to -1 makes a second call, such as the one from the destructor, do nothing.
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
};

// Takes what the port receives, as a link does: the port reads into it from inside receive(). With
// no room left it takes nothing, and the bytes wait in the device.
struct Receiver : CSerial::Receiver {
    // The default room is 1 MiB. It is atomic because the test thread changes it while the reader
    // thread reads it.
    std::atomic<std::size_t> capacity{std::size_t(1) << 20};
    std::mutex mutex;
    std::string data;
    plat::Event arrived{plat::Event::Reset::Auto};

    bool receive(CSerial& port) override {
        const std::size_t held = size();
        // Returning false without reading leaves the bytes in the device;
        // FullBufferWaitsUntilReadThenCarriesOn relies on this.
        if (held >= capacity) return false;
        std::uint8_t buf[2048];
        // Each read is capped by the local buffer and by the room left. For example, with capacity
        // kReadSize and nothing held, it asks for min(2048, kReadSize).
        const std::size_t n = port.readInto(buf, std::min(sizeof buf, capacity - held));
        if (n > 0) {
            std::lock_guard lock(mutex);
            data.append(reinterpret_cast<char*>(buf), n);
        }
        // The event is set even when nothing was read, so a waiter wakes and rechecks the size.
        arrived.set();
        return true;
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return data.size();
    }
    std::string text() {
        std::lock_guard lock(mutex);
        return data;
    }
    // Waits on the event in 100 ms slices until the five-second deadline. It rechecks the size
    // after every wake, so merged or missed signals do not matter.
    bool waitFor(std::size_t n) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (size() < n && std::chrono::steady_clock::now() < end)
            arrived.wait(100);
        return size() >= n;
    }
};

// A test's own log sink (and the debug lines on, if asked) until it ends, however it ends. The port's
// reader thread writes to the sink: declare this before the port.
class CapturedLog {
public:
    // The sink is installed before debug lines are turned on; the destructor undoes both in
    // reverse order.
    CapturedLog(std::function<void(std::string_view)> sink, bool debug) {
        plat::DebugOutput::setSink(std::move(sink));
        if (debug) plat::DebugOutput::setEnabled(true);
    }
    ~CapturedLog() {
        plat::DebugOutput::setEnabled(false);
        plat::DebugOutput::resetSink();
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};

// CPU time of the whole process, summed over all threads, so a busy reader thread shows up here.
double processCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Only "--com" followed by a port number is taken. An unmapped COM name looks up as "", and a
// plain device path is returned unchanged.
TEST(SerialPortMap, CommandLineOptionsMapPorts) {
    EXPECT_TRUE(SerialPortMap::takeOption("--com6", "/dev/ttyUSB0"));
    EXPECT_EQ(SerialPortMap::lookup("COM6:"), "/dev/ttyUSB0");
    EXPECT_FALSE(SerialPortMap::takeOption("--comx", "/dev/ttyUSB1"));
    EXPECT_FALSE(SerialPortMap::takeOption("--root", "/tmp"));
    EXPECT_EQ(SerialPortMap::lookup("COM8:"), "");
    EXPECT_EQ(SerialPortMap::lookup("/dev/pts/3"), "/dev/pts/3");
    SerialPortMap::set("COM6:", "");
    EXPECT_EQ(SerialPortMap::lookup("COM6:"), "");
}

TEST(CSerial, NamesAndFailedOpens) {
    CSerial port;
    EXPECT_EQ(port.portName(), "COM2:");
    EXPECT_EQ(port.baudRate(), 19200u);
    // The name follows the number ("COM6:"), and a null name leaves the current one in place.
    port.setPort(6);
    EXPECT_EQ(port.portName(), "COM6:");
    port.setPortName(nullptr);
    EXPECT_EQ(port.portName(), "COM6:");
    SerialPortMap::set("COM6:", "");
    // open and write return 0 on success and nonzero on failure.
    EXPECT_NE(port.open(), 0u) << "an unmapped port must not open";
    SerialPortMap::set("COM6:", "/nonexistent/tty");
    EXPECT_NE(port.open(), 0u);
    EXPECT_FALSE(port.isOpen());
    SerialPortMap::set("COM6:", "");
    const std::uint8_t byte = 0x55;
    EXPECT_NE(port.write(&byte, 1), 0u) << "writing to a closed port is a failure";
}

TEST(CSerial, ReceivesShortReadsAndWritesEverything) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Receiver rx;
    CSerial port;
    port.setReceiver(&rx);
    port.setPortName("COM9:");
    port.setBaudRate(115200, false);
    ASSERT_EQ(port.open(), 0u);

    pty.send("hello");
    ASSERT_TRUE(rx.waitFor(5));
    EXPECT_EQ(rx.text(), "hello");

    // Room for more than arrived: the read takes what is there.
    pty.send("abc");
    ASSERT_TRUE(rx.waitFor(8));
    EXPECT_EQ(rx.text(), "helloabc");
    std::uint8_t buf[100];
    // A null buffer or a zero size returns 0 without touching the device.
    EXPECT_EQ(port.readInto(nullptr, sizeof buf), 0u);
    EXPECT_EQ(port.readInto(buf, 0), 0u);

    // Larger than the pseudo-terminal's buffer: write must finish the partial writes itself.
    std::string big(20000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    std::string got;
    std::thread reader([&] { got = pty.receive(big.size()); });
    EXPECT_EQ(
        port.write(reinterpret_cast<const std::uint8_t*>(big.data()), static_cast<std::uint32_t>(big.size())),
        0u);
    reader.join();
    EXPECT_EQ(got, big);
    port.close();
    // After close, the same write fails.
    EXPECT_NE(port.write(buf, 1), 0u);
}

TEST(CSerial, FullBufferWaitsUntilReadThenCarriesOn) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Receiver rx;
    CSerial port;
    rx.capacity = CSerial::kReadSize; // room for one read: the rest waits in the device
    port.setReceiver(&rx);
    port.setPortName("COM9:");
    ASSERT_EQ(port.open(), 0u);
    pty.send(std::string(1500, 'z'));
    // 200 ms gives the reader time to come back for more. Once capacity is reached, receive
    // refuses, so the count stays at one read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(rx.size(), CSerial::kReadSize);
    // No new bytes arrive after this, so the rest can only come in if the port retries the bytes
    // still waiting in the device.
    rx.capacity = std::size_t(1) << 20;
    ASSERT_TRUE(rx.waitFor(1500)) << "the rest must come in once there is room";
    EXPECT_EQ(rx.text(), std::string(1500, 'z'));
}

TEST(CSerial, CloseDuringAPendingReadStopsTheReader) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    std::string log;
    std::mutex logMutex;
    const CapturedLog captured(
        [&](std::string_view s) {
            std::lock_guard lock(logMutex);
            log += s;
        },
        true);
    {
        CSerial port;
        port.setPortName("COM9:");
        ASSERT_EQ(port.open(), 0u);
        // The lock is declared after the port, so it is released before the port's destructor logs
        // into the sink; the reverse order would deadlock.
        std::lock_guard lock(logMutex);
        log.clear();
    }
    {
        std::unique_ptr<CSerial> port = std::make_unique<CSerial>();
        port->setPortName("COM9:");
        ASSERT_EQ(port->open(), 0u);
        // 50 ms lets the reader thread get into its poll before close.
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the reader sits in its poll
        {
            std::lock_guard lock(logMutex);
            log.clear();
        }
        port->close();
        EXPECT_FALSE(port->isOpen());
    }
    // "%08X : CSerial stopping\r\n" then "%08X : CSerial stopped\r\n".
    const auto stopping = log.find(" : CSerial stopping\r\n");
    const auto stopped = log.find(" : CSerial stopped\r\n");
    ASSERT_NE(stopping, std::string::npos);
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_LT(stopping, stopped);
    // Position 8 means "stopping" is the first line logged after the clear, preceded only by its
    // eight-character tick.
    EXPECT_EQ(stopping, 8u); // eight hex digits of the tick first
}

TEST(CSerial, ClosedPeerDoesNotSpinAndIsLoggedOnce) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    std::atomic<int> failures{0};
    const CapturedLog captured(
        [&](std::string_view s) {
            // Counts the log lines that name the reader thread's procedure.
            if (s.find("CSerial::readThreadProc") != std::string_view::npos) ++failures;
        },
        false);
    Receiver rx;
    CSerial port;
    port.setReceiver(&rx);
    port.setPortName("COM9:");
    ASSERT_EQ(port.open(), 0u);
    // Closing the master while the port stays open leaves the reader facing a hung-up device.
    pty.closeMaster();
    // 100 ms lets the reader see the failure before CPU time is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const double used = processCpuSeconds() - before;
    port.close();
    // A spinning reader burns the whole second and a half; resting on the stop event costs next to nothing.
    EXPECT_LT(used, 0.5);
    // Exactly one failure line, however long the peer stays closed.
    EXPECT_EQ(failures.load(), 1);
}

} // namespace
