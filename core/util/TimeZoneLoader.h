#pragma once
// Reading one of the device's time zones from the registry.

#include "platform/base/TimeZoneInformation.h"

#include <string>

namespace core {

// Reads HKEY_LOCAL_MACHINE "Time Zones\<name>": "Display" into display, "Std" and "Dlt" (each at most
// 32 characters with the terminating zero) into the standard and daylight names, and the 44-byte "TZI"
// into the rule. 0 when any part is missing or has the wrong type or size; 1 otherwise.
int loadTimeZone(const std::string& name, plat::TimeZoneInformation& tz, std::string& display);

} // namespace core
