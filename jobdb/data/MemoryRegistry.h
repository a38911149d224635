/*
 * Declares the in-memory RegistryAccess: registry reads and writes on a private list of typed byte
 * values, plus a recorded time zone. Tests set failWrites to make writes fail and read back the
 * applied zone.
 */
#pragma once

#include "jobdb/data/RegistryAccess.h"

#include <utility>

namespace jobdb {

// A registry held in memory: the built-in store until the device's persisted one is attached, and
// the tests' registry.
class MemoryRegistry : public RegistryAccess {
public:
    bool regReadString(std::uint32_t root, std::string_view subkey, std::string_view name,
                       std::string& out) override;
    bool regReadDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                      std::uint32_t& out) override;
    bool regReadBinary(std::uint32_t root, std::string_view subkey, std::string_view name,
                       std::vector<std::uint8_t>& out) override;
    bool regWriteString(std::uint32_t root, std::string_view subkey, std::string_view name,
                        std::string_view text) override;
    bool regWriteDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                       std::uint32_t value) override;
    bool regWriteBinary(std::uint32_t root, std::string_view subkey, std::string_view name, const void* data,
                        std::size_t size) override;
    bool setTimeZoneInformation(const TimeZoneInfo& zone, std::uint32_t& error) override;

    // Adds a zone under "Time Zones" as the device ships them.
    void addTimeZone(std::string_view name, std::string_view display, const TimeZoneInfo& zone);
    // Null until setTimeZoneInformation has run; after that, the last zone passed to it.
    const TimeZoneInfo* appliedZone() const { return applied_ ? &zone_ : nullptr; }
    // While true, the regWrite calls and addTimeZone store nothing, and the writes return false.
    bool failWrites = false;

private:
    // One stored value: its registry type code and its raw bytes.
    struct Value {
        std::int32_t type = 0;
        std::vector<std::uint8_t> data;
    };
    static std::string key(std::uint32_t root, std::string_view subkey, std::string_view name);
    bool write(std::uint32_t root, std::string_view subkey, std::string_view name, std::int32_t type,
               const void* data, std::size_t size);
    const Value* find(std::uint32_t root, std::string_view subkey, std::string_view name) const;

    // Pairs of folded key and value, in insertion order, with no key held twice.
    std::vector<std::pair<std::string, Value>> values_;
    TimeZoneInfo zone_;
    bool applied_ = false;
};

} // namespace jobdb
