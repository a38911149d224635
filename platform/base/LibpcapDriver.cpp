#include "platform/base/LibpcapDriver.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Registry.h"
#include "platform/base/Utf16.h"

#include <pcap/pcap.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace plat {

namespace {

// The adapter's frames are at most 1,522 bytes (four more per stacked tag). The kernel's capture ring
// holds one slot per frame of the snapshot length, so a short one makes the 256 KiB buffer hold more
// than a hundred frames. Larger frames (offloaded segments) are captured cut to this length with
// their wire length kept.
constexpr int kSnapLength = 2048;

class LibpcapAdapter : public PacketAdapter {
public:
    explicit LibpcapAdapter(pcap_t* handle) : handle_(handle) {}
    ~LibpcapAdapter() override { pcap_close(handle_); }

    bool setPromiscuous() override { return !activated_ && pcap_set_promisc(handle_, 1) == 0; }
    bool setReadTimeout(int ms) override { return !activated_ && pcap_set_timeout(handle_, ms) == 0; }
    bool setBufferSize(int bytes) override {
        // The system's 262,144 bytes; the kernel ring is kept at least that large.
        return !activated_ && pcap_set_buffer_size(handle_, bytes) == 0;
    }
    bool setNumWrites(int) override { return true; }

    bool receive(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& delivered) override {
        delivered = 0;
        if (interrupted_.load())
            return false;
        if (!activated_ && !activate())
            return false;
        Fill fill{buffer, size, 0, &held_};
        // Frames that did not fit last time go first.
        std::vector<std::vector<std::uint8_t>> pending;
        pending.swap(held_);
        for (auto& record : pending) {
            if (!fill.put(record.data(), record.size()))
                held_.push_back(std::move(record));
        }
        if (held_.empty()) {
            const int n = pcap_dispatch(handle_, -1, &LibpcapAdapter::onPacket, reinterpret_cast<u_char*>(&fill));
            if (n == PCAP_ERROR_BREAK || interrupted_.load())
                return false;
            if (n < 0) {
                logAlways("LibpcapDriver", "capture failed: %s", pcap_geterr(handle_));
                return false;
            }
        }
        delivered = fill.used;
        return true;
    }

    bool statistics(std::uint64_t& received, std::uint64_t& dropped) override {
        received = dropped = 0;
        pcap_stat counts{};
        if (!activated_ || pcap_stats(handle_, &counts) != 0)
            return false;
        // On Linux the received count includes the frames the kernel dropped.
        received = counts.ps_recv >= counts.ps_drop ? counts.ps_recv - counts.ps_drop : 0;
        dropped = counts.ps_drop;
        return true;
    }

    void interrupt() override {
        interrupted_ = true;
        pcap_breakloop(handle_);
    }

private:
    struct Fill {
        std::uint8_t* buffer;
        std::uint32_t size;
        std::uint32_t used;
        std::vector<std::vector<std::uint8_t>>* held;
        // Appends one record (already laid out); false when it does not fit.
        bool put(const std::uint8_t* record, std::size_t bytes) {
            const std::size_t padded = (bytes + 3) & ~std::size_t{3};
            if (used + padded > size)
                return false;
            std::memcpy(buffer + used, record, bytes);
            std::memset(buffer + used + bytes, 0, padded - bytes);
            used += static_cast<std::uint32_t>(padded);
            return true;
        }
    };

    static void onPacket(u_char* user, const pcap_pkthdr* h, const u_char* bytes) {
        Fill& fill = *reinterpret_cast<Fill*>(user);
        std::uint8_t header[20] = {};
        const std::uint32_t sec = static_cast<std::uint32_t>(h->ts.tv_sec);
        const std::uint32_t usec = static_cast<std::uint32_t>(h->ts.tv_usec);
        const std::uint32_t caplen = h->caplen, len = h->len;
        const std::uint16_t hdrlen = 20;
        std::memcpy(header, &sec, 4);
        std::memcpy(header + 4, &usec, 4);
        std::memcpy(header + 8, &caplen, 4);
        std::memcpy(header + 12, &len, 4);
        std::memcpy(header + 16, &hdrlen, 2);
        const std::size_t bytesNeeded = 20 + std::size_t(caplen);
        const std::size_t padded = (bytesNeeded + 3) & ~std::size_t{3};
        if (fill.held->empty() && fill.used + padded <= fill.size) {
            std::memcpy(fill.buffer + fill.used, header, 20);
            std::memcpy(fill.buffer + fill.used + 20, bytes, caplen);
            std::memset(fill.buffer + fill.used + bytesNeeded, 0, padded - bytesNeeded);
            fill.used += static_cast<std::uint32_t>(padded);
            return;
        }
        // No room: keep it for the next receive, in order.
        std::vector<std::uint8_t> record(bytesNeeded);
        std::memcpy(record.data(), header, 20);
        std::memcpy(record.data() + 20, bytes, caplen);
        fill.held->push_back(std::move(record));
    }

    bool activate() {
        const int rc = pcap_activate(handle_);
        if (rc < 0) {
            logAlways("LibpcapDriver", "cannot start capture: %s", pcap_geterr(handle_));
            return false;
        }
        activated_ = true;
        return true;
    }

    pcap_t* handle_;
    std::atomic<bool> activated_{false};
    std::atomic<bool> interrupted_{false};
    std::vector<std::vector<std::uint8_t>> held_;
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
    if (pcap_t* probe = pcap_create(interface.c_str(), error)) {
        const int rc = pcap_activate(probe);
        if (rc < 0)
            logAlways("LibpcapDriver", "cannot capture on %s: %s", interface.c_str(), pcap_geterr(probe));
        pcap_close(probe);
        if (rc < 0)
            return nullptr;
    }
    pcap_t* handle = pcap_create(interface.c_str(), error);
    if (!handle) {
        logAlways("LibpcapDriver", "cannot open %s: %s", interface.c_str(), error);
        return nullptr;
    }
    pcap_set_snaplen(handle, kSnapLength);
    // Frame by frame: the block-wise ring lost a frame where a block was handed over on its time-out.
    pcap_set_immediate_mode(handle, 1);
    return std::make_unique<LibpcapAdapter>(handle);
}

} // namespace plat
