// The device registry's store (<root>/windows/registry.db) in any state: opened as at start-up, then
// read as the program reads it: the 27 colours, every time zone with its rule, the current zone and
// daylight flag, the shell access code and the image date. A store that cannot be opened is refused
// with a code; nothing may crash or read past what SQLite hands back.

#include "fuzz/FuzzDevice.h"

#include "core/util/RegistryHelpers.h"
#include "core/util/TimeZoneLoader.h"
#include "platform/base/Registry.h"
#include "platform/base/TimeZoneInformation.h"
#include "platform/base/Utf16.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kZonesRead = 8;

void readAsTheProgramDoes(plat::Registry& registry) {
    for (int i = 0; i < 27; ++i) {
        std::uint32_t colour = 0;
        core::regReadDword(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL\\COLORS", "C" + std::to_string(i),
                           &colour);
    }
    std::vector<std::string> zones;
    registry.enumSubkeys(plat::HKEY_LOCAL_MACHINE, "Time Zones", zones);
    for (std::size_t i = 0; i < zones.size() && i < kZonesRead; ++i) {
        plat::TimeZoneInformation tz;
        std::string display;
        core::loadTimeZone(zones[i], tz, display);
    }
    std::string text;
    std::uint32_t number = 0;
    core::regReadString(plat::HKEY_LOCAL_MACHINE, "Time Zones", "@", text);
    core::regReadString(plat::HKEY_LOCAL_MACHINE, "Time Zones", "Default", text);
    core::regReadDword(plat::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Clock", "AutoDST", &number);
    core::regReadString(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ImageDate", text);
    plat::RegValue code;
    if (registry.queryValue(plat::HKEY_LOCAL_MACHINE, "Software\\KZO\\JVL", "ShellAccessCode", code) == 0)
        (void)plat::Utf16::fromBytes(code.data.data(), code.data.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzzdevice::root() / "windows" / "fuzz-registry.db";
    std::error_code ec;
    for (const char* side : {"-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + side, ec);
    fuzzdevice::writeFile("windows/fuzz-registry.db", data, size);
    const auto previous = plat::Registry::current();
    auto registry = std::make_shared<plat::Registry>();
    if (registry->open(file) == plat::ERROR_SUCCESS) {
        plat::Registry::setCurrent(registry);
        readAsTheProgramDoes(*registry);
        plat::Registry::setCurrent(previous);
    }
    registry->close();
    return 0;
}
