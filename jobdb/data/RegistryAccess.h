#pragma once
// The device registry as the settings database and the update installer use it: values read and
// written with fixed rules, the time zones the device knows, and making one of them the system's.
// One process-wide instance; tests put in their own.

#include "jobdb/data/SystemTime.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jobdb {

inline constexpr std::uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr std::uint32_t kHkeyUsers = 0x80000003u;
inline constexpr std::int32_t kRegSz = 1;
inline constexpr std::int32_t kRegBinary = 3;
inline constexpr std::int32_t kRegDword = 4;

struct TimeZoneInfo {
    std::int32_t Bias = 0;
    std::string StandardName;
    SystemTime StandardDate;
    std::int32_t StandardBias = 0;
    std::string DaylightName;
    SystemTime DaylightDate;
    std::int32_t DaylightBias = 0;
};

class RegistryAccess {
public:
    virtual ~RegistryAccess() = default;
    static std::shared_ptr<RegistryAccess> current();
    // Null restores the built-in store.
    static void setCurrent(std::shared_ptr<RegistryAccess> registry);

    // A string value of at most 512 bytes.
    virtual bool regReadString(std::uint32_t root, std::string_view subkey, std::string_view name,
                               std::string& out) = 0;
    virtual bool regReadDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                              std::uint32_t& out) = 0;
    virtual bool regReadBinary(std::uint32_t root, std::string_view subkey, std::string_view name,
                               std::vector<std::uint8_t>& out) = 0;
    // The subkey is created when missing.
    virtual bool regWriteString(std::uint32_t root, std::string_view subkey, std::string_view name,
                                std::string_view text) = 0;
    virtual bool regWriteDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                               std::uint32_t value) = 0;
    virtual bool regWriteBinary(std::uint32_t root, std::string_view subkey, std::string_view name,
                                const void* data, std::size_t size) = 0;
    // Makes the zone the system's; false with an error number.
    virtual bool setTimeZoneInformation(const TimeZoneInfo& zone, std::uint32_t& error) = 0;

    // "Time Zones\<name>": Display, Std, Dlt (at most 32 characters each) and the 44-byte TZI.
    bool loadTimeZone(std::string_view name, TimeZoneInfo& zone, std::string& display);
};

} // namespace jobdb
