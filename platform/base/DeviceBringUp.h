#pragma once
// The device's own state brought up below a root at program start: the folders of a first run, the
// process-wide device file system, the registry (created and seeded when new) and the clock's offset.

#include "platform/base/FsStatus.h"

#include <filesystem>

namespace plat {

class DeviceBringUp {
public:
    // Makes the root's folders, installs DeviceFileSystem::current() and Registry::current(), and
    // points DeviceClock::instance() at its offset file. Fails with a message when any of it fails.
    static FsStatus start(const std::filesystem::path& root);
    // Closes the registry and uninstalls both; the clock keeps its offset.
    static void stop();
};

} // namespace plat
