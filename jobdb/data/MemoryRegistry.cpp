/*
 * Stores registry values in a flat list of pairs keyed by root, subkey and name, matched without
 * regard to letter case. Each typed read finds the key and checks the stored type and size before
 * decoding; each typed write encodes to bytes and goes through write, which replaces an existing
 * value or appends a new one and refuses everything while failWrites is set. Time zones are
 * written as strings plus one binary block, and applying one only records it.
 */
#include "jobdb/data/MemoryRegistry.h"

#include "jobdb/data/RegistryTz.h"
#include "jobdb/data/Utf16.h"

#include <cctype>

namespace jobdb {

using namespace RegistryTz;

// Letters are folded to lower case, so MyKey and mykey name the same value; the \x01 byte keeps
// subkey and name apart, so subkey a with name bc differs from ab with c.
std::string MemoryRegistry::key(std::uint32_t root, std::string_view subkey, std::string_view name) {
    std::string k = std::to_string(root) + "\\";
    for (char c : subkey)
        k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    k += '\x01';
    for (char c : name)
        k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

const MemoryRegistry::Value* MemoryRegistry::find(std::uint32_t root, std::string_view subkey,
                                                  std::string_view name) const {
    const std::string k = key(root, subkey, name);
    // A linear scan; the first pair with an equal key wins, and write keeps each key to one pair.
    for (const auto& [kk, v] : values_)
        if (kk == k) return &v;
    return nullptr;
}

bool MemoryRegistry::write(std::uint32_t root, std::string_view subkey, std::string_view name,
                           std::int32_t type, const void* data, std::size_t size) {
    if (failWrites) return false;
    Value v;
    v.type = type;
    // Null data or a zero size stores an empty value of the given type.
    if (data && size)
        v.data.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    const std::string k = key(root, subkey, name);
    for (auto& [kk, old] : values_)
        if (kk == k) {
            old = std::move(v);
            return true;
        }
    values_.emplace_back(k, std::move(v));
    return true;
}

bool MemoryRegistry::regReadString(std::uint32_t root, std::string_view subkey, std::string_view name,
                                   std::string& out) {
    const Value* v = find(root, subkey, name);
    // A value of another type or over 512 bytes is refused and leaves out untouched.
    if (!v || v->type != kRegSz || v->data.size() > 512) return false;
    std::size_t bytes = v->data.size();
    if (bytes >= 2 && v->data[bytes - 1] == 0 && v->data[bytes - 2] == 0)
        bytes -= 2; // stored with its terminator
    out = utf16leBytesToUtf8(v->data.data(), bytes);
    return true;
}

bool MemoryRegistry::regReadDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                                  std::uint32_t& out) {
    const Value* v = find(root, subkey, name);
    // A DWORD value must hold exactly 4 bytes; anything else fails.
    if (!v || v->type != kRegDword || v->data.size() != 4) return false;
    out = static_cast<std::uint32_t>(le32(v->data.data()));
    return true;
}

bool MemoryRegistry::regReadBinary(std::uint32_t root, std::string_view subkey, std::string_view name,
                                   std::vector<std::uint8_t>& out) {
    const Value* v = find(root, subkey, name);
    if (!v || v->type != kRegBinary) return false;
    out = v->data;
    return true;
}

bool MemoryRegistry::regWriteString(std::uint32_t root, std::string_view subkey, std::string_view name,
                                    std::string_view text) {
    std::string bytes = utf8ToUtf16leBytes(text);
    // The two zero bytes are the UTF-16 terminator that regReadString strips again.
    bytes.append(2, '\0');
    return write(root, subkey, name, kRegSz, bytes.data(), bytes.size());
}

bool MemoryRegistry::regWriteDword(std::uint32_t root, std::string_view subkey, std::string_view name,
                                   std::uint32_t value) {
    std::uint8_t bytes[4];
    put32(bytes, static_cast<std::int32_t>(value));
    return write(root, subkey, name, kRegDword, bytes, 4);
}

bool MemoryRegistry::regWriteBinary(std::uint32_t root, std::string_view subkey, std::string_view name,
                                    const void* data, std::size_t size) {
    return write(root, subkey, name, kRegBinary, data, size);
}

bool MemoryRegistry::setTimeZoneInformation(const TimeZoneInfo& zone, std::uint32_t& error) {
    error = 0;
    zone_ = zone;
    // Nothing is applied to a system; the zone is kept for appliedZone() and the call never fails.
    applied_ = true;
    return true;
}

void MemoryRegistry::addTimeZone(std::string_view name, std::string_view display, const TimeZoneInfo& zone) {
    const std::string k = "Time Zones\\" + std::string(name);
    regWriteString(kHkeyLocalMachine, k, "Display", display);
    regWriteString(kHkeyLocalMachine, k, "Std", zone.StandardName);
    regWriteString(kHkeyLocalMachine, k, "Dlt", zone.DaylightName);
    // 44 bytes: three 4-byte biases at 0, 4 and 8, then two 16-byte packed times at 12 and 28.
    std::uint8_t tzi[44];
    put32(&tzi[0], zone.Bias);
    put32(&tzi[4], zone.StandardBias);
    put32(&tzi[8], zone.DaylightBias);
    packTime(zone.StandardDate, &tzi[12]);
    packTime(zone.DaylightDate, &tzi[28]);
    regWriteBinary(kHkeyLocalMachine, k, "TZI", tzi, sizeof tzi);
}

} // namespace jobdb
