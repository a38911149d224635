/*
 * Loads one named time zone from the registry: its display text, its standard and daylight names
 * and its binary rule. The caller's outputs are filled only after every part has been read and the
 * rule decoded, so any failure returns 0 and leaves tz and display unchanged.
 */
#include "core/util/TimeZoneLoader.h"

#include "core/util/RegistryHelpers.h"
#include "platform/base/Utf16.h"

namespace core {

namespace {

constexpr std::size_t kMaxZoneNameBytes = 32 * 2; // 32 UTF-16 units, terminator included

// A name must be a string value of at most 64 bytes; a longer or wrongly typed value fails the
// whole load.
bool readName(const std::shared_ptr<plat::Registry>& registry, const std::string& key, const char* valueName,
              std::string& out) {
    plat::RegValue value;
    if (registry->queryValue(plat::HKEY_LOCAL_MACHINE, key, valueName, value) != plat::ERROR_SUCCESS ||
        value.type != plat::REG_SZ || value.data.size() > kMaxZoneNameBytes)
        return false;
    out = plat::Utf16::fromBytes(value.data.data(), value.data.size());
    return true;
}

} // namespace

int loadTimeZone(const std::string& name, plat::TimeZoneInformation& tz, std::string& display) {
    const std::shared_ptr<plat::Registry> registry = plat::Registry::current();
    // A name with a separator would reach into another key.
    if (!registry || name.empty() || name.find('\\') != std::string::npos) return 0;
    const std::string key = "Time Zones\\" + name;
    std::string shown, standardName, daylightName;
    if (!regReadString(plat::HKEY_LOCAL_MACHINE, key, "Display", shown) ||
        !readName(registry, key, "Std", standardName) || !readName(registry, key, "Dlt", daylightName))
        return 0;
    plat::RegValue tzi;
    if (registry->queryValue(plat::HKEY_LOCAL_MACHINE, key, "TZI", tzi) != plat::ERROR_SUCCESS ||
        tzi.type != plat::REG_BINARY)
        return 0;
    // The rule is built in a local so that one which fails to decode never reaches tz.
    plat::TimeZoneInformation rule;
    if (!rule.fromTzi(tzi.data.data(), tzi.data.size())) return 0;
    rule.StandardName = standardName;
    rule.DaylightName = daylightName;
    tz = rule;
    display = shown;
    return 1;
}

} // namespace core
