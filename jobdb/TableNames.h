#pragma once
// The program's fixed list of table names: the only text ever placed into SQL besides the
// statements themselves.

namespace jobdb::TableNames {

inline constexpr const char* kJobNote = "T_JOB_NOTE";
inline constexpr const char* kLocations = "T_LOCATIONS";
inline constexpr const char* kTargets = "T_TARGETS";
inline constexpr const char* kWires = "T_WIRES";
inline constexpr const char* kVersion = "T_VERSION";
inline constexpr const char* kRegistry = "T_REGISTRY";

} // namespace jobdb::TableNames
