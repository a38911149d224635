#pragma once
// The packet-capture driver over libpcap. The system's adapter name is matched by prefix; here it maps
// to a Linux interface given by the device settings: the REG_SZ value "Interface" of the key
// HKLM\Comm\<adapter name>\Parms (absent or empty: the first interface that is up and not loopback;
// "lo" may be named for tests). That interface is listed under the system's adapter name
// followed by the interface name in brackets; the other interfaces by their own names.
//
// Adapters capture promiscuously with a 1,000 ms read time-out and a 262,144-byte buffer, as the
// system sets them. As the system's driver does, an adapter keeps taking frames while its reader works
// on a buffer: the kernel's ring of that size (`PacketRing`, many blocks packed by frame size) is
// emptied block by block by a reading thread of the adapter into a buffer of records of that size,
// packed by frame size, and a receive hands over what it holds (frames that find it full are counted
// as dropped). The reading thread runs before ordinary threads (first-in first-out, the lowest such
// priority) when the system allows it, as the system's driver fills its buffer ahead of every program.
// libpcap lists the interfaces and tells whether capture is allowed. Live capture needs
// the capture permission (root or CAP_NET_RAW): without it the adapter does not open.

#include "platform/base/PacketDriver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class Registry;

class LibpcapDriver : public PacketDriver {
public:
    // `adapterName`: the name the system looks for; `interfaceName`: its Linux interface (empty: the
    // first interface that is up and not loopback).
    LibpcapDriver(std::string adapterName, std::string interfaceName);
    // The interface from the device settings of the current registry (none: the default choice).
    explicit LibpcapDriver(std::string adapterName);

    // The registry key and value that name the adapter's Linux interface.
    static std::string settingsKey(const std::string& adapterName);
    static constexpr const char* kInterfaceValue = "Interface";
    // The configured interface of `adapterName` in `registry`; empty when none is set.
    static std::string configuredInterface(const Registry* registry, const std::string& adapterName);

    void load() override {}
    void unload() override {}
    bool adapterNames(char* buffer, std::size_t size) override;
    std::unique_ptr<PacketAdapter> open(const std::string& name) override;

    // The Linux interface the adapter name stands for (the configured or the default one).
    std::string mappedInterface() const;

    // Adapters opened after this take only IPv4 UDP frames from or to these ports (none: every frame).
    // Tests that capture on a shared interface hear their own traffic alone this way.
    void setUdpPortFilter(std::vector<std::uint16_t> ports) { udpPorts_ = std::move(ports); }

private:
    std::string adapterName_;
    std::string interfaceName_;
    std::vector<std::uint16_t> udpPorts_;
};

} // namespace plat
