/*
 * Brings up the device state in a fixed order: root folders, then the registry file, then the
 * clock's offset file. The file system and the registry are installed as current only after all of
 * these succeed, so a failure leaves the previous current ones in place.
 */
#include "platform/base/DeviceBringUp.h"

#include "platform/base/DeviceClock.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/HostWriteAccess.h"
#include "platform/base/Registry.h"

#include <cerrno>
#include <memory>

namespace plat {

FsStatus DeviceBringUp::start(const std::filesystem::path& root) {
    auto device = std::make_shared<DeviceFileSystem>(root);
    if (FsStatus status = device->prepare(); !status) return status;
    auto registry = std::make_shared<Registry>();
    const std::filesystem::path registryFile = Registry::defaultPath(device->root());
    // A root the program may not write to: say so rather than give the registry's error code.
    const std::filesystem::path folder = registryFile.parent_path();
    // Checked before opening, so a read-only host folder gets its own message rather than the
    // registry's numeric code.
    if (const int refusal = HostWriteAccess::refusal(folder); refusal == EACCES || refusal == EROFS)
        return FsStatus(std::make_error_code(std::errc::read_only_file_system),
                        "The folder " + folder.string() + " is read-only: the registry " +
                            registryFile.filename().string() + " cannot be made or written there");
    if (const std::int32_t rc = registry->open(registryFile); rc != ERROR_SUCCESS) {
        return FsStatus(std::make_error_code(std::errc::io_error),
                        "The registry " + registryFile.string() + " cannot be opened (error " +
                            std::to_string(rc) + "): " + registry->openError());
    }
    // The result is not checked: a missing or unreadable offset file leaves the device on host
    // time and does not fail start-up.
    DeviceClock::instance().setStateFile(DeviceClock::defaultStatePath(device->root()));
    DeviceFileSystem::setCurrent(std::move(device));
    Registry::setCurrent(std::move(registry));
    return {};
}

void DeviceBringUp::stop() {
    if (const auto registry = Registry::current()) registry->close();
    Registry::setCurrent(nullptr);
    DeviceFileSystem::setCurrent(nullptr);
}

} // namespace plat
