#include "platform/base/MemoryStatus.h"

#include <sys/sysinfo.h>

namespace plat {

// Virtual memory here is RAM plus swap, the closest the host has to the device's address-space figures.
MemoryStatus globalMemoryStatus() {
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return {};
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    MemoryStatus s;
    s.totalPhysKb = info.totalram * unit / 1024;
    s.availPhysKb = (info.freeram + info.bufferram) * unit / 1024;
    s.totalVirtualKb = (info.totalram + info.totalswap) * unit / 1024;
    s.availVirtualKb = (info.freeram + info.bufferram + info.freeswap) * unit / 1024;
    s.load = s.totalPhysKb ? static_cast<std::uint32_t>(100 - s.availPhysKb * 100 / s.totalPhysKb) : 0;
    return s;
}

} // namespace plat
