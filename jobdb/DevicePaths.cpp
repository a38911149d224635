/*
 * Maps a device path to a host path through the current device file system and logs only failed
 * mappings.
 */
#include "jobdb/DevicePaths.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"

namespace jobdb::DevicePaths {

bool toHost(std::string_view devicePath, std::string& hostPath) {
    const auto device = plat::DeviceFileSystem::current();
    // With no device file system or an empty path, the call fails without a message; hostPath is
    // left unchanged on every failure.
    if (!device || devicePath.empty()) return false;
    std::filesystem::path host;
    if (!device->toHost(devicePath, host)) {
        // The size is passed with %.*s because a string_view need not end in NUL.
        plat::debugf("DevicePaths::toHost", "cannot map %.*s", static_cast<int>(devicePath.size()),
                     devicePath.data());
        return false;
    }
    hostPath = host.string();
    return true;
}

} // namespace jobdb::DevicePaths
