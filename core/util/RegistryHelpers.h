#pragma once
// The system's registry access with its fixed rules, over the process-wide device registry.
// Every function returns 1 on success and 0 on failure.

#include "platform/base/Registry.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// The value must be a string of at most 512 bytes (UTF-16, with its terminating zero).
int regReadString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                  std::string& out);
// The value must be a 32-bit number.
int regReadDword(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                 std::uint32_t* out);

// With a subkey, the key is created (or opened) first; without one, the value goes under the root.
// Strings are stored with their terminating zero; a null text stores the empty string.
int regWriteString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const char* text);
int regWriteString(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const std::string& text);
int regWriteDword(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                  std::uint32_t value);
int regWriteBinary(plat::RegRoot root, const std::string& subkey, const std::string& valueName,
                   const void* data, std::size_t size);

} // namespace core
