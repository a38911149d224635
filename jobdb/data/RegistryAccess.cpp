/*
 * Keeps one process-wide registry behind a mutex and reads time zones from it. current() returns a
 * shared pointer under the lock, so a caller keeps the old store alive even after setCurrent swaps
 * it. loadTimeZone reads four values of a zone's subkey and decodes the binary one with the
 * RegistryTz helpers.
 */
#include "jobdb/data/RegistryAccess.h"

#include "jobdb/data/MemoryRegistry.h"
#include "jobdb/data/RegistryTz.h"
#include "jobdb/data/Utf16.h"

#include <cctype>
#include <cstring>
#include <mutex>

namespace jobdb {

using namespace RegistryTz;

namespace {

std::mutex currentMutex;
// The function-local static is built on first use, which is always under currentMutex. Until
// setCurrent is called it holds an in-memory store.
std::shared_ptr<RegistryAccess>& slot() {
    static std::shared_ptr<RegistryAccess> r = std::make_shared<MemoryRegistry>();
    return r;
}

} // namespace

std::shared_ptr<RegistryAccess> RegistryAccess::current() {
    std::lock_guard lock(currentMutex);
    return slot();
}

void RegistryAccess::setCurrent(std::shared_ptr<RegistryAccess> registry) {
    std::lock_guard lock(currentMutex);
    // A null argument installs a new, empty in-memory store rather than the earlier one.
    slot() = registry ? std::move(registry) : std::make_shared<MemoryRegistry>();
}

bool RegistryAccess::loadTimeZone(std::string_view name, TimeZoneInfo& zone, std::string& display) {
    const std::string key = "Time Zones\\" + std::string(name);
    std::string shown, standard, daylight;
    std::vector<std::uint8_t> tzi;
    // All four values must be read. An empty name fails before any registry access.
    if (name.empty() || !regReadString(kHkeyLocalMachine, key, "Display", shown) ||
        !regReadString(kHkeyLocalMachine, key, "Std", standard) ||
        !regReadString(kHkeyLocalMachine, key, "Dlt", daylight) ||
        !regReadBinary(kHkeyLocalMachine, key, "TZI", tzi))
        return false;
    // Names are limited to 32 UTF-16 units, not bytes. Zone and display are left untouched on
    // every false return.
    if (toUtf16(standard).size() > 32 || toUtf16(daylight).size() > 32 || tzi.size() != 44) return false;
    // TZI layout: three 4-byte biases at offsets 0, 4 and 8, then two 16-byte times at 12 and 28.
    // 12 + 16 = 28 and 28 + 16 = 44, the required size.
    zone.Bias = le32(&tzi[0]);
    zone.StandardBias = le32(&tzi[4]);
    zone.DaylightBias = le32(&tzi[8]);
    zone.StandardDate = unpackTime(&tzi[12]);
    zone.DaylightDate = unpackTime(&tzi[28]);
    zone.StandardName = standard;
    zone.DaylightName = daylight;
    display = shown;
    return true;
}

} // namespace jobdb
