#pragma once
// What a new device registry holds, as the device ships: the time zones with their rules, the clock's
// daylight-saving switch, and the (uncalibrated) touch-screen key.

#include "platform/base/Registry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class RegistrySeed {
public:
    struct Entry {
        RegRoot root = HKEY_LOCAL_MACHINE;
        std::string subkey;
        bool keyOnly = false; // just the key, no value
        std::string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };

    static std::vector<Entry> deviceDefaults();
};

} // namespace plat
