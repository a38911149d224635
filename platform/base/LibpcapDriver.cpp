#include "platform/base/LibpcapDriver.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/PacketRing.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf16.h"

#include <pcap/pcap.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

// The adapter's frames are at most 1,522 bytes (four more per stacked tag). Larger frames (offloaded
// segments) are captured cut to this length with their wire length kept.
constexpr int kSnapLength = 2048;
constexpr std::size_t kRecordHeaderBytes = 20;
// A block the kernel has begun to fill is handed over after this long even when not full, so frames of a
// quiet line come in at once.
constexpr int kBlockTimeoutMs = 4;

std::size_t paddedRecordBytes(std::uint32_t capturedLength) {
    return (kRecordHeaderBytes + capturedLength + 3) & ~std::size_t{3};
}

// The driver's buffer is kept as the system keeps it: a reading thread of the adapter takes the frames
// the kernel's ring hands over, block by block, and appends each as a record to a buffer of the adapter's
// buffer size, packed by frame size; `receive` hands over the records it holds. The kernel's ring (of the
// same size, in many blocks) only has to cover the reading thread's own delays, never the capture
// worker's work on a buffer.
class RingAdapter : public PacketAdapter {
public:
    RingAdapter(std::string interface, std::vector<std::uint16_t> udpPorts)
        : interface_(std::move(interface)), udpPorts_(std::move(udpPorts)) {}
    ~RingAdapter() override { stopReading(); }

    bool setPromiscuous() override {
        promiscuous_ = true;
        return !activated_;
    }
    bool setReadTimeout(int ms) override {
        if (activated_ || ms < 0)
            return false;
        timeoutMs_ = ms;
        return true;
    }
    bool setBufferSize(int bytes) override {
        // The system's 262,144 bytes: the kernel's ring and the records held are each that large.
        if (activated_ || bytes <= 0)
            return false;
        bufferBytes_ = std::size_t(bytes);
        return true;
    }
    bool setNumWrites(int) override { return true; }

    bool receive(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& delivered) override {
        delivered = 0;
        if (interrupted_.load())
            return false;
        if (!activated_ && !activate())
            return false;
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !held_.empty() || failed_ || interrupted_.load(); };
        if (timeoutMs_ > 0)
            arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs_), ready);
        else
            arrived_.wait(lock, ready);
        if (interrupted_.load())
            return false;
        // Whole records, as many as the caller's buffer takes.
        std::size_t taken = 0;
        while (taken + kRecordHeaderBytes <= held_.size()) {
            std::uint32_t caplen = 0;
            std::memcpy(&caplen, held_.data() + taken + 8, 4);
            const std::size_t bytes = paddedRecordBytes(caplen);
            if (taken + bytes > size)
                break;
            taken += bytes;
        }
        if (taken == 0 && held_.empty() && failed_)
            return false;
        std::memcpy(buffer, held_.data(), taken);
        held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(taken));
        delivered = static_cast<std::uint32_t>(taken);
        return true;
    }

    bool statistics(std::uint64_t& received, std::uint64_t& dropped) override {
        received = dropped = 0;
        std::uint64_t handed = 0, lost = 0;
        if (!activated_ || !ring_.statistics(handed, lost))
            return false;
        // The kernel's received count includes the frames it dropped. Frames the held records had no
        // room for are dropped too.
        const std::uint64_t full = heldDropped_.load();
        const std::uint64_t kernel = handed >= lost ? handed - lost : 0;
        received = kernel >= full ? kernel - full : 0;
        dropped = lost + full;
        return true;
    }

    void interrupt() override {
        interrupted_ = true;
        ring_.wake();
        std::lock_guard lock(mutex_);
        arrived_.notify_all();
    }

private:
    static void onFrame(void* context, const PacketRing::Frame& frame) {
        auto& self = *static_cast<RingAdapter*>(context);
        // A tag the interface took off goes back after the two MAC addresses.
        constexpr std::uint32_t kAddresses = 12, kTag = 4;
        const bool tagged = frame.tagged && frame.capturedLength >= kAddresses;
        const std::uint32_t len = frame.wireLength + (tagged ? kTag : 0);
        const std::uint32_t caplen =
            std::min<std::uint32_t>(frame.capturedLength + (tagged ? kTag : 0), kSnapLength);
        const std::uint16_t hdrlen = kRecordHeaderBytes;
        const std::size_t padded = paddedRecordBytes(caplen);
        std::lock_guard lock(self.mutex_);
        if (self.held_.size() + padded > self.bufferBytes_) {
            ++self.heldDropped_;
            return;
        }
        const std::size_t at = self.held_.size();
        self.held_.resize(at + padded, 0);
        std::uint8_t* record = self.held_.data() + at;
        std::memcpy(record, &frame.seconds, 4);
        std::memcpy(record + 4, &frame.microseconds, 4);
        std::memcpy(record + 8, &caplen, 4);
        std::memcpy(record + 12, &len, 4);
        std::memcpy(record + 16, &hdrlen, 2);
        std::uint8_t* data = record + kRecordHeaderBytes;
        if (tagged) {
            const std::uint8_t tag[kTag] = {std::uint8_t(frame.tagProtocol >> 8), std::uint8_t(frame.tagProtocol),
                                            std::uint8_t(frame.tagControl >> 8), std::uint8_t(frame.tagControl)};
            std::memcpy(data, frame.bytes, kAddresses);
            std::memcpy(data + kAddresses, tag, kTag);
            std::memcpy(data + kAddresses + kTag, frame.bytes + kAddresses, caplen - kAddresses - kTag);
        } else {
            std::memcpy(data, frame.bytes, caplen);
        }
        // A receive waits only while nothing is held.
        if (at == 0)
            self.arrived_.notify_one();
    }

    void readFrames() {
        while (!interrupted_.load()) {
            const int n = ring_.dispatch(-1, &RingAdapter::onFrame, this);
            if (interrupted_.load())
                break;
            if (n < 0) {
                logAlways("LibpcapDriver", "capture failed on %s: %s", interface_.c_str(), ring_.error().c_str());
                std::lock_guard lock(mutex_);
                failed_ = true;
                arrived_.notify_all();
                break;
            }
        }
    }

    bool activate() {
        if (!ring_.open(interface_, bufferBytes_, kSnapLength, promiscuous_, kBlockTimeoutMs, udpPorts_)) {
            logAlways("LibpcapDriver", "cannot start capture on %s: %s", interface_.c_str(), ring_.error().c_str());
            return false;
        }
        held_.reserve(bufferBytes_);
        activated_ = true;
        reader_ = std::thread([this] { readFrames(); });
        // The system's driver fills its buffer ahead of every program. The reading thread takes that
        // place: it runs before ordinary threads when the system allows it (it sleeps until the
        // kernel hands over a block, then copies it). Without the permission it runs as any thread.
        sched_param priority{};
        priority.sched_priority = 1;
        if (pthread_setschedparam(reader_.native_handle(), SCHED_FIFO, &priority) != 0)
            logAlways("LibpcapDriver", "the reading thread on %s runs at ordinary priority", interface_.c_str());
        return true;
    }

    void stopReading() {
        interrupted_ = true;
        ring_.wake();
        if (reader_.joinable())
            reader_.join();
    }

    std::string interface_;
    std::vector<std::uint16_t> udpPorts_;
    PacketRing ring_;
    bool promiscuous_ = false;
    std::atomic<bool> activated_{false};
    std::atomic<bool> interrupted_{false};
    int timeoutMs_ = 0;
    std::size_t bufferBytes_ = 262144;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint8_t> held_;
    bool failed_ = false;
    std::atomic<std::uint64_t> heldDropped_{0};
};

} // namespace

LibpcapDriver::LibpcapDriver(std::string adapterName, std::string interfaceName)
    : adapterName_(std::move(adapterName)), interfaceName_(std::move(interfaceName)) {}

LibpcapDriver::LibpcapDriver(std::string adapterName)
    : adapterName_(std::move(adapterName)),
      interfaceName_(configuredInterface(Registry::current().get(), adapterName_)) {}

std::string LibpcapDriver::settingsKey(const std::string& adapterName) {
    return "Comm\\" + adapterName + "\\Parms";
}

std::string LibpcapDriver::configuredInterface(const Registry* registry, const std::string& adapterName) {
    RegValue value;
    if (!registry ||
        registry->queryValue(HKEY_LOCAL_MACHINE, settingsKey(adapterName), kInterfaceValue, value) != ERROR_SUCCESS)
        return {};
    if (value.type != REG_SZ) {
        logAlways("LibpcapDriver", "the setting %s\\%s is not a string: the default interface is used",
                  settingsKey(adapterName).c_str(), kInterfaceValue);
        return {};
    }
    return Utf16::fromBytes(value.data.data(), value.data.size());
}

std::string LibpcapDriver::mappedInterface() const {
    if (!interfaceName_.empty())
        return interfaceName_;
    char error[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* all = nullptr;
    std::string chosen;
    if (pcap_findalldevs(&all, error) == 0) {
        for (pcap_if_t* d = all; d; d = d->next)
            if ((d->flags & PCAP_IF_UP) && !(d->flags & PCAP_IF_LOOPBACK) && std::strcmp(d->name, "any") != 0) {
                chosen = d->name;
                break;
            }
        pcap_freealldevs(all);
    }
    return chosen;
}

bool LibpcapDriver::adapterNames(char* buffer, std::size_t size) {
    if (size < 2)
        return false;
    char error[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* all = nullptr;
    if (pcap_findalldevs(&all, error) != 0) {
        logAlways("LibpcapDriver", "no interfaces: %s", error);
        return false;
    }
    const std::string mapped = mappedInterface();
    std::size_t used = 0;
    bool any = false;
    for (pcap_if_t* d = all; d; d = d->next) {
        const std::string name = d->name == mapped ? adapterName_ + " (" + mapped + ")" : std::string(d->name);
        if (used + name.size() + 2 > size)
            break;
        std::memcpy(buffer + used, name.c_str(), name.size() + 1);
        used += name.size() + 1;
        any = true;
    }
    buffer[used] = 0;
    pcap_freealldevs(all);
    return any;
}

std::unique_ptr<PacketAdapter> LibpcapDriver::open(const std::string& name) {
    std::string interface = name;
    if (name.rfind(adapterName_, 0) == 0)
        interface = mappedInterface();
    if (interface.empty())
        return nullptr;
    char error[PCAP_ERRBUF_SIZE] = {};
    // A trial start tells a missing interface or capture permission now, as the open's failure;
    // the adapter itself starts at its first receive, after the settings.
    pcap_t* probe = pcap_create(interface.c_str(), error);
    if (!probe) {
        logAlways("LibpcapDriver", "cannot open %s: %s", interface.c_str(), error);
        return nullptr;
    }
    const int rc = pcap_activate(probe);
    if (rc < 0)
        logAlways("LibpcapDriver", "cannot capture on %s: %s", interface.c_str(), pcap_geterr(probe));
    pcap_close(probe);
    if (rc < 0)
        return nullptr;
    return std::make_unique<RingAdapter>(interface, udpPorts_);
}

} // namespace plat
