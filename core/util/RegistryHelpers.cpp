/*
 * Reads and writes typed registry values through plat::Registry::current(). The readers fetch the
 * raw value, check its type and size, then decode UTF-16 text or a little-endian 32-bit number.
 * The writers encode the same way and all go through one write helper, which creates the subkey
 * first. Write failures are printed with the subkey, value name and error code.
 */
#include "core/util/RegistryHelpers.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/Utf16.h"

#include <vector>

namespace core {

namespace {

// The byte limit of a readable string value, terminating zero included. Longer values are refused
// rather than cut.
constexpr std::size_t kMaxStringBytes = 512;

int write(plat::RegRoot root, const std::string& subkey, const std::string& valueName, std::uint32_t type,
          const void* data, std::size_t size) {
    const std::shared_ptr<plat::Registry> registry = plat::Registry::current();
    if (!subkey.empty()) {
        // Without a registry both steps see ERROR_INVALID_HANDLE, so a missing registry is
        // reported like any other failure and gives 0.
        const std::int32_t rc = registry ? registry->createKey(root, subkey) : plat::ERROR_INVALID_HANDLE;
        if (rc != plat::ERROR_SUCCESS) {
            plat::debugRaw("Error creating registry key %s\\%s: %08X\r\n", subkey.c_str(), valueName.c_str(),
                           static_cast<unsigned>(rc));
            return 0;
        }
    }
    const std::int32_t rc =
        registry ? registry->setValue(root, subkey, valueName, type, data, size) : plat::ERROR_INVALID_HANDLE;
    if (rc != plat::ERROR_SUCCESS) {
        plat::debugRaw("Error setting registry value %s\\%s: %08X\r\n", subkey.c_str(), valueName.c_str(),
                       static_cast<unsigned>(rc));
        return 0;
    }
    return 1;
}

// False both when no registry exists and when the query fails; callers cannot tell these cases
// apart.
bool read(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
          plat::RegValue& value) {
    const std::shared_ptr<plat::Registry> registry = plat::Registry::current();
    return registry && registry->queryValue(root, subkey, valueName, value) == plat::ERROR_SUCCESS;
}

} // namespace

int regReadString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                  std::string& out) {
    plat::RegValue value;
    if (!read(root, subkey, valueName, value) || value.type != plat::REG_SZ ||
        value.data.size() > kMaxStringBytes)
        return 0;
    out = plat::Utf16::fromBytes(value.data.data(), value.data.size());
    return 1;
}

int regReadDword(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                 std::uint32_t* out) {
    plat::RegValue value;
    // Exactly four bytes are required, so a REG_DWORD value of any other length is refused.
    if (!read(root, subkey, valueName, value) || value.type != plat::REG_DWORD || value.data.size() != 4)
        return 0;
    if (out)
        *out = static_cast<std::uint32_t>(value.data[0]) | (static_cast<std::uint32_t>(value.data[1]) << 8) |
               (static_cast<std::uint32_t>(value.data[2]) << 16) |
               (static_cast<std::uint32_t>(value.data[3]) << 24);
    return 1;
}

int regWriteString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const char* text) {
    // The true argument asks toBytes for the terminating zero that stored strings carry.
    const std::vector<std::uint8_t> bytes = plat::Utf16::toBytes(text ? text : "", true);
    return write(root, subkey, valueName, plat::REG_SZ, bytes.data(), bytes.size());
}

int regWriteString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const std::string& text) {
    return regWriteString(root, subkey, valueName, text.c_str());
}

int regWriteDword(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                  std::uint32_t value) {
    // Stored low byte first, the inverse of regReadDword's decoding.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 24)};
    return write(root, subkey, valueName, plat::REG_DWORD, bytes, sizeof bytes);
}

int regWriteBinary(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const void* data, std::size_t size) {
    return write(root, subkey, valueName, plat::REG_BINARY, data, size);
}

} // namespace core
