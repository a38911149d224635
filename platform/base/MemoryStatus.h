#pragma once
// The machine's memory figures, as the device's memory status query gives them: load in percent and
// physical and virtual memory, total and available, in kilobytes.

#include <cstdint>

namespace plat {

struct MemoryStatus {
    std::uint32_t load = 0;
    std::uint64_t totalPhysKb = 0;
    std::uint64_t availPhysKb = 0;
    std::uint64_t totalVirtualKb = 0;
    std::uint64_t availVirtualKb = 0;

    bool operator==(const MemoryStatus&) const = default;
};

// All zero when the figures cannot be read.
MemoryStatus globalMemoryStatus();

} // namespace plat
