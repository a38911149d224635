/*
 * Holds the registry subkeys and value names that the save operations copy into settings.db, plus
 * a default zone name. The doubled backslashes are C++ escapes for single path separators.
 */
#pragma once
// The registry values mirrored in settings.db.

namespace jobdb::SettingsKeys {

inline constexpr const char* kClockKey = "Software\\Microsoft\\Clock";
inline constexpr const char* kAutoDst = "AutoDST";
inline constexpr const char* kTimeZonesKey = "Time Zones";
inline constexpr const char* kCurrentZone = "@";
inline constexpr const char* kTouchKey = "HARDWARE\\DEVICEMAP\\TOUCH";
inline constexpr const char* kCalibrationData = "CalibrationData";
inline constexpr const char* kDefaultZone = "Central Standard Time";

} // namespace jobdb::SettingsKeys
