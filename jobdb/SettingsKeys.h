#pragma once
// The registry values mirrored in settings.db, and the registry types as T_REGISTRY stores them.

#include "platform/base/Registry.h"

#include <cstdint>

namespace jobdb {

inline constexpr std::int32_t kRegSz = plat::REG_SZ;
inline constexpr std::int32_t kRegBinary = plat::REG_BINARY;
inline constexpr std::int32_t kRegDword = plat::REG_DWORD;

namespace SettingsKeys {

inline constexpr const char* kClockKey = "Software\\Microsoft\\Clock";
inline constexpr const char* kAutoDst = "AutoDST";
inline constexpr const char* kTimeZonesKey = "Time Zones";
inline constexpr const char* kCurrentZone = "@";
inline constexpr const char* kTouchKey = "HARDWARE\\DEVICEMAP\\TOUCH";
inline constexpr const char* kCalibrationData = "CalibrationData";
inline constexpr const char* kDefaultZone = "Central Standard Time";

} // namespace SettingsKeys

} // namespace jobdb
