#pragma once
// Device paths ("\CF\jobs\a.VRN", "\kzo\settings.db") to host paths below the device root.

#include <string>
#include <string_view>

namespace jobdb::DevicePaths {

// False (with a message in the debug output) when the path cannot be mapped.
bool toHost(std::string_view devicePath, std::string& hostPath);

} // namespace jobdb::DevicePaths
