/*
 * Drives one serial device through termios. open() maps the port name to a device path, applies
 * the stored line settings and starts a reader thread. That thread polls the device and an
 * eventfd, hands readable bytes to the Receiver, and rests after failures. close() sets the stop
 * event and wakes the poll, waits for the reader unless it is called on it, and then closes the
 * descriptor under the I/O mutex that write() also holds.
 */
#include "core/comm/CSerial.h"

#include "core/comm/SerialPortMap.h"
#include "platform/base/DebugOutput.h"
#include "platform/base/Tick.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Unlisted rates map to B0, which setLine leaves unapplied and applyLineSettings reports as
// EINVAL.
speed_t speedFor(std::uint32_t baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

// Any size other than 5, 6 or 7 bits gives eight.
tcflag_t sizeFlag(std::uint32_t bits) {
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// The fixed settings of every port: raw bytes, receiver on, modem lines ignored, no flow control of
// any kind, reads that return at once with what is there (the reader polls first).
void setLine(termios& tio, std::uint32_t baud, std::uint32_t parity, std::uint32_t stopBits,
             std::uint32_t bits) {
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // Every field set below is cleared first, so settings read from the device keep none of their
    // earlier size, parity or stop bits.
    tio.c_cflag &= ~(CRTSCTS | CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    tio.c_cflag |= sizeFlag(bits);
    if (parity != 0) {
        tio.c_cflag |= PARENB;
        tio.c_iflag |= INPCK; // parity check only with parity
        // Parity 1 and 3 set odd parity, and 3 and 4 set the stick parity flag; 2 leaves plain
        // even parity.
        if (parity == 1 || parity == 3) tio.c_cflag |= PARODD;
        if (parity == 3 || parity == 4) tio.c_cflag |= CMSPAR;
    }
    if (stopBits != 0) tio.c_cflag |= CSTOPB; // one and a half stop bits do not exist here: two
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedFor(baud);
    if (speed != B0) {
        cfsetispeed(&tio, speed);
        cfsetospeed(&tio, speed);
    }
}

// A failure with errno 0 becomes EIO, so a failure is never returned as 0, which means success.
std::uint32_t errorCode(int error) {
    return error != 0 ? static_cast<std::uint32_t>(error) : EIO;
}

} // namespace

CSerial::CSerial() {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CSerial::~CSerial() {
    close();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool CSerial::applyLineSettings(bool announce, const char* getFormat, const char* setFormat) {
    const int fd = fd_.load();
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int e = errno;
        if (announce) plat::debugRaw(getFormat, static_cast<unsigned>(e), e);
        // errno is restored after the debug output, which may change it.
        errno = e;
        return false;
    }
    setLine(tio, baud_, parity_, stopBits_, byteSize_);
    // An unsupported rate fails before tcsetattr, so the device keeps its earlier speed and none
    // of the other settings are applied either.
    if (speedFor(baud_) == B0 || ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int e = speedFor(baud_) == B0 ? EINVAL : errno;
        if (announce) plat::debugRaw(setFormat, static_cast<unsigned>(e), e);
        errno = e;
        return false;
    }
    return true;
}

void CSerial::setBaudRate(std::uint32_t baud, bool apply) {
    baud_ = baud;
    if (apply && isOpen())
        applyLineSettings(true, "CSerial getcommstate error = %08X (%d)\r\n",
                          "CSerial setcommstate error = %08X (%d)\r\n");
}

void CSerial::setParity(std::uint32_t parity, bool apply) {
    parity_ = parity;
    if (apply && isOpen())
        applyLineSettings(true, "CSerial getcommstate error %08X (%d)\r\n",
                          "CSerial setcommstate error %08X (%d)\r\n");
}

void CSerial::setStopBits(std::uint32_t code, bool apply) {
    stopBits_ = code;
    if (apply && isOpen())
        applyLineSettings(true, "CSerial getcommstate error = %08X (%d)\r\n",
                          "CSerial setcommstate error = %08X (%d)\r\n");
}

void CSerial::setByteSize(std::uint32_t bits, bool apply) {
    byteSize_ = bits;
    if (apply && isOpen())
        applyLineSettings(true, "CSerial getcommstate error = %08X (%d)\r\n",
                          "CSerial setcommstate error = %08X (%d)\r\n");
}

void CSerial::setPort(int number) {
    portName_ = plat::formatString("COM%d:", number);
}

void CSerial::setPortName(const char* name) {
    if (name) portName_ = name;
}

std::uint32_t CSerial::open() {
    close();
    status1_ = status2_ = status3_ = 0;

    const std::string path = SerialPortMap::lookup(portName_);
    if (path.empty()) {
        plat::logAlways("CSerial::open", "no host device for %s", portName_.c_str());
        return ENOENT;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        plat::logAlways("CSerial::open", "%s (%s): %s", portName_.c_str(), path.c_str(), std::strerror(e));
        return errorCode(e);
    }
    fd_ = fd;

    // A device that is not a terminal (a pipe in a test) keeps going, as the device's port did.
    applyLineSettings(true, "CSerial:  Why are we getting a getcommstate error? %08X (%d)\r\n",
                      "CSerial:  Why are we getting a setcommstate error? %08X (%d)\r\n");
    int lines = TIOCM_DTR | TIOCM_RTS; // DTR and RTS are not driven
    (void)::ioctl(fd, TIOCMBIC, &lines);
    ::tcflush(fd, TCIOFLUSH);

    std::uint64_t drain = 0;
    // The reader never reads the eventfd, so a count left by an earlier close would end every poll
    // at once; it is emptied before a new reader starts.
    while (::read(wakeFd_, &drain, sizeof drain) > 0) {
    }
    failureLogged_ = false;

    if (!reader_.create([this] { readThreadProc(); }, 0x10000)) {
        const int e = errno;
        close();
        return errorCode(e);
    }
    // Both events are cleared before resume lets the thread run; a stop event still set by close()
    // would end the new reader's loop before its first poll.
    stopEvent_.reset();
    doneEvent_.reset();
    reader_.resume();
    if (doneEvent_.wait(100)) { // the reader ended at once: the port is of no use
        close();
        return EIO;
    }
    return 0;
}

void CSerial::wakeReader() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) (void)!::write(wakeFd_, &one, sizeof one);
}

void CSerial::close() {
    stopEvent_.set();
    wakeReader();
    plat::debugRaw("%08X : CSerial stopping\r\n", plat::tickCount());
    // A close from the reader thread itself skips the wait and the join, because a thread cannot
    // join itself.
    const bool onReader = readerId_.load() == std::this_thread::get_id();
    if (!onReader) {
        doneEvent_.wait(2000);
        reader_.join(); // the poll ends on the wake-up, so this is at most one callback away
    }
    plat::debugRaw("%08X : CSerial stopped\r\n", plat::tickCount());
    // The descriptor is closed only under the I/O mutex, and after the reader stopped when not on
    // it, so a write never uses a number that was closed meanwhile.
    std::lock_guard io(ioMutex_);
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

std::size_t CSerial::readInto(std::uint8_t* into, std::size_t length) {
    const int fd = fd_.load();
    if (!into || length == 0 || fd < 0) return 0;
    const ssize_t n = ::read(fd, into, length < kReadSize ? length : kReadSize);
    if (n > 0) {
        // A byte that came re-arms the failure log, so a later failure is logged again.
        failureLogged_ = false;
        return static_cast<std::size_t>(n);
    }
    if (n == 0) {
        failure_ = "peer closed";
        failureError_ = 0;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        failure_ = "read failed";
        failureError_ = errno;
    }
    return 0;
}

std::uint32_t CSerial::write(const std::uint8_t* data, std::uint32_t length) {
    std::lock_guard io(ioMutex_);
    const int fd = fd_.load();
    if (fd < 0) return EBADF; // nothing was sent: say so
    std::uint32_t done = 0;
    while (done < length) {
        // Short writes continue from where the device stopped. Example: of 100 bytes, 60 go and 40
        // are left for the next pass.
        const ssize_t n = ::write(fd, data + done, length - done);
        if (n > 0) {
            done += static_cast<std::uint32_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errorCode(errno);
        // A full output queue (EAGAIN, or 0 bytes written) waits up to kWriteTimeoutMs for room;
        // no room in time gives ETIMEDOUT.
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(kWriteTimeoutMs));
        if (r == 0) return ETIMEDOUT;
        if (r < 0 && errno != EINTR) return errorCode(errno);
        // An error or hang-up with no room to write ends the write with EIO.
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) return EIO;
    }
    return 0;
}

std::uint32_t CSerial::takeStatus3() {
    // The exchange reads and clears in one step, so a word set between the two is not lost.
    return status3_.exchange(0);
}
std::uint32_t CSerial::takeStatus1() {
    return status1_.exchange(0);
}
std::uint32_t CSerial::takeStatus2() {
    return status2_.exchange(0);
}

void CSerial::setCallback(Callback function, void* context) {
    // The context is stored before the function, so a setter that loads the new function also
    // loads its context.
    context_ = context;
    callback_ = function;
}

void CSerial::setStatus1(std::uint32_t value) {
    status1_ = value;
    if (const Callback cb = callback_.load()) cb(context_.load(), 4);
}

void CSerial::setStatus2(std::uint32_t value) {
    status2_ = value;
    if (const Callback cb = callback_.load()) cb(context_.load(), 2);
}

void CSerial::setStatus3(std::uint32_t value) {
    status3_ = value;
    if (const Callback cb = callback_.load()) cb(context_.load(), 4);
}

void CSerial::backOff(const char* what, int error) {
    // A pseudo-terminal whose peer closed reports so at once and for ever: rest instead of spinning.
    if (!failureLogged_) {
        failureLogged_ = true;
        plat::logAlways("CSerial::readThreadProc", "%s on %s (%s); retrying every %u ms", what,
                        portName_.c_str(), error ? std::strerror(error) : "end of file", kFailureBackoffMs);
    }
    // Waiting on the stop event lets close() cut the rest short.
    stopEvent_.wait(kFailureBackoffMs);
}

void CSerial::readThreadProc() {
    readerId_ = std::this_thread::get_id();
    const int fd = fd_.load();
    while (!stopEvent_.isSet()) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // The timeout lets the loop look at the stop event at least every kReadTimeoutMs, even
        // without a wake-up.
        const int r = ::poll(p, 2, static_cast<int>(kReadTimeoutMs));
        if (r < 0) {
            if (errno != EINTR) backOff("poll failed", errno);
            continue;
        }
        // A wake-up from close() or a timeout only leads back to the stop check.
        if (r == 0 || stopEvent_.isSet()) continue;
        // Hang-up, error and invalid states also go to the receiver, whose read then reports the
        // failure to rest on.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        // The receiver reads under its own lock, straight into its buffer.
        failure_ = nullptr;
        Receiver* const receiver = receiver_.load();
        if (!receiver || !receiver->receive(*this)) {
            // With no receiver or no room, the bytes stay in the device and the reader waits, or
            // stops if close() sets the event.
            stopEvent_.wait(kFullBufferWaitMs);
            continue;
        }
        if (failure_) backOff(failure_, failureError_);
    }
    readerId_ = std::thread::id{};
    doneEvent_.set();
}
