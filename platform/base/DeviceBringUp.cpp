#include "platform/base/DeviceBringUp.h"

#include "platform/base/DeviceClock.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Registry.h"

#include <memory>

namespace plat {

FsStatus DeviceBringUp::start(const std::filesystem::path& root) {
    auto device = std::make_shared<DeviceFileSystem>(root);
    if (FsStatus status = device->prepare(); !status) return status;
    auto registry = std::make_shared<Registry>();
    const std::filesystem::path registryFile = Registry::defaultPath(device->root());
    if (const std::int32_t rc = registry->open(registryFile); rc != ERROR_SUCCESS)
        return FsStatus(std::make_error_code(std::errc::io_error), "The registry " + registryFile.string() +
                                                                       " cannot be opened (error " +
                                                                       std::to_string(rc) + ")");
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
